#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"
#include "support/TestEngine.h"

namespace ui_test {

// An engine over an assets folder of the test's own, and shorthands for building UI in code.
class UiFixture : public ::testing::Test {
  protected:
    UiFixture() : engine_(assets_.path()) {}

    // The lines of a level logged since the last call, joined.
    std::string logged(engine::LogLevel level) {
        std::string text;
        for (const auto& line : engine_->log().take()) {
            if (line.level == level) {
                text += line.text + "\n";
            }
        }
        return text;
    }

    engine::Object& canvas(const std::string& name, int sortOrder = 0) {
        engine::Object& object = engine_->createObject(name);
        object.addComponent<engine::Canvas>().sortOrder = sortOrder;
        return object;
    }

    // An element pinned at one anchor point, its pivot at that same point unless given.
    engine::Object& element(engine::Object& parent, const std::string& name, glm::vec2 anchor, glm::vec2 size,
                            glm::vec2 position, glm::vec2 pivot) {
        engine::Object& object = engine_->createObject(name, &parent);
        auto& rect = object.addComponent<engine::UiRect>();
        rect.anchorMin = rect.anchorMax = anchor;
        rect.pivot = pivot;
        rect.size = size;
        object.transform().setLocalPosition(glm::vec3(position, 0.0f));
        return object;
    }
    engine::Object& element(engine::Object& parent, const std::string& name, glm::vec2 anchor, glm::vec2 size,
                            glm::vec2 position = glm::vec2(0.0f)) {
        return element(parent, name, anchor, size, position, anchor);
    }

    engine::Object& image(engine::Object& parent, const std::string& name, glm::vec2 anchor, glm::vec2 size,
                          glm::vec2 position = glm::vec2(0.0f)) {
        engine::Object& object = element(parent, name, anchor, size, position);
        object.addComponent<engine::Image>();
        return object;
    }

    // An image with a button that notes its name in `clicks` when clicked.
    engine::Object& button(engine::Object& parent, const std::string& name, glm::vec2 anchor, glm::vec2 size,
                           glm::vec2 position = glm::vec2(0.0f)) {
        engine::Object& object = image(parent, name, anchor, size, position);
        object.addComponent<engine::Button>().onClick().add(
            [this, &object] { clicks.push_back(object.name()); });
        return object;
    }

    testing_support::TempDir assets_;
    testing_support::TestEngine engine_;
    std::vector<std::string> clicks;
};

}  // namespace ui_test
