/*
 * Converts between Euler angles in degrees and quaternions, and holds small helpers for stepping,
 * comparing and oscillating values. The two conversions must use the same order of turns, y * x *
 * z, or angles read back would give another rotation.
 */
#include "platform/core/Math.h"

#include <cmath>

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/euler_angles.hpp>

namespace engine {

namespace {

// Brings an angle into [0, 360): -90 stays -90 in fmod and becomes 270, and 720 becomes 0.
float wrapDegrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) {
        wrapped += 360.0f;
    }
    // fmod of a value a hair below 0 can round back up to exactly 360.
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

}  // namespace

glm::quat eulerToQuat(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 quatToEuler(const glm::quat& rotation) {
    // z, x, y applied in turn is the matrix Ry * Rx * Rz.
    float yaw = 0.0f;
    float pitch = 0.0f;
    float roll = 0.0f;
    glm::extractEulerAngleYXZ(glm::mat4_cast(glm::normalize(rotation)), yaw, pitch, roll);
    return {wrapDegrees(glm::degrees(pitch)), wrapDegrees(glm::degrees(yaw)),
            wrapDegrees(glm::degrees(roll))};
}

glm::vec3 moveTowards(const glm::vec3& from, const glm::vec3& to, float maxDistance) {
    const glm::vec3 delta = to - from;
    const float distance = glm::length(delta);
    // The second test covers a negative maxDistance, where equal points would otherwise divide by
    // zero.
    if (distance <= maxDistance || distance == 0.0f) {
        return to;
    }
    return from + delta / distance * maxDistance;
}

bool samePosition(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 d = a - b;
    return glm::dot(d, d) < 1e-10f;
}

float pingPong(float t, float length) {
    if (length <= 0.0f) {
        return 0.0f;
    }
    // With length 2 a cycle lasts 4: t = 3 gives 2 - |3 - 2| = 1, on the way down.
    const float cycle = std::fmod(std::fabs(t), 2.0f * length);
    return length - std::fabs(cycle - length);
}

}  // namespace engine
