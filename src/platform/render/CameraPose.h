#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

// Where a camera stands, which way it looks and how wide it sees.
struct CameraPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 60.0f;  // vertical, in degrees

    // `t` 0 gives `from`, 1 gives `to`, values between move evenly: the position along the straight
    // line, the rotation the shorter way round, the field of view linearly.
    static CameraPose blend(const CameraPose& from, const CameraPose& to, float t);

    // The authored field of view, which must leave the picture a width: over 0 and under 180 degrees.
    // Throws FieldError otherwise.
    static float checkedFieldOfView(float degrees);
};

}  // namespace engine
