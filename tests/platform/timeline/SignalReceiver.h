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
    void describe(engine::Fields& fields) override {
        fields.add("level", level);
        fields.add("count", count);
        fields.add("offset", offset);
        fields.add("label", label);
        fields.computed<int>("calls", [this] { return static_cast<int>(calls.size()); });
        fields.op("Hit", [this] { calls.push_back("Hit"); });
        fields.opText("Say", [this](const std::string& text) { calls.push_back(text); });
    }

    float level = 0.0f;
    int count = 0;
    glm::vec2 offset{0.0f};
    std::string label;
    std::vector<std::string> calls;
};
