/*
 * Gives scene tests a way to place bare objects, search the log for an error and compare headings.
 */
#include "SceneFixture.h"

#include <cmath>

#include "app/GameComponents.h"

namespace scene_testing {

engine::Object& SceneFixture::object(const std::string& name, glm::vec3 position) {
    engine::Object& o = engine().createObject(name);
    o.transform().setPosition(position);
    return o;
}

bool SceneFixture::loggedError(const std::string& text) {
    bool found = false;
    // Taking drains the log, so lines that do not match are gone as well.
    for (const auto& line : engine().log().take()) {
        found = found || (line.level == engine::LogLevel::Error && line.text.find(text) != std::string::npos);
    }
    return found;
}

void registerAll(engine::Engine& engine) {
    registerGameComponents(engine.registry());
}

float angleGap(float a, float b) {
    // For 350 and 10 the difference is 340, and the shorter way round is 20.
    const float d = std::fmod(std::fabs(a - b), 360.0f);
    return std::min(d, 360.0f - d);
}

}  // namespace scene_testing
