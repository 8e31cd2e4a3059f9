#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/core/Engine.h"
#include "support/TestEngine.h"

namespace scene_testing {

// An empty room on the game's assets: tests build the few objects they need in code.
class SceneFixture {
  public:
    engine::Engine& engine() { return engine_.get(); }
    engine::Object& object(const std::string& name, glm::vec3 position = glm::vec3(0.0f));
    void step(int frames = 1, float dt = 1.0f / 60.0f) { engine_.step(frames, dt); }
    // True when an error line mentioning `text` was logged since the last call.
    bool loggedError(const std::string& text);
    testing_support::TestEngine& testEngine() { return engine_; }

  private:
    testing_support::TestEngine engine_;
};

// Lets the engine load the game's own scenes.
void registerAll(engine::Engine& engine);

// Angles compared as headings: 359.9 and -0.1 are the same turn.
float angleGap(float a, float b);

}  // namespace scene_testing
