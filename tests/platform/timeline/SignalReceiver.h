#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"

// A component for timelines to drive: fields of each kind that tracks key, and operations that
// signals call, each noting what it was called with.
class SignalReceiver : public engine::Component {
    ENGINE_COMPONENT(SignalReceiver)
  public:
    static const engine::FieldTable& fields() {
        static const engine::FieldTable table =
            engine::FieldTable::of<SignalReceiver>()
                .add("level", &SignalReceiver::level)
                .add("count", &SignalReceiver::count)
                .add("offset", &SignalReceiver::offset)
                .add("label", &SignalReceiver::label)
                .computed("calls", [](const SignalReceiver& r) { return static_cast<int>(r.calls.size()); })
                .op("Hit", [](SignalReceiver& r) { r.calls.push_back("Hit"); })
                .op("Say", [](SignalReceiver& r, const std::string& text) { r.calls.push_back(text); });
        return table;
    }

    float level = 0.0f;
    int count = 0;
    glm::vec2 offset{0.0f};
    std::string label;
    std::vector<std::string> calls;
};
