#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Color = glm::vec4;  // r, g, b, a in 0..1

// Rotations follow the game's convention: Euler angles in degrees, applied z first, then x, then y.
glm::quat eulerToQuat(const glm::vec3& degrees);
// Angles in [0, 360) that give back the rotation through eulerToQuat.
glm::vec3 quatToEuler(const glm::quat& rotation);

// Moves `from` toward `to` by at most `maxDistance`, landing exactly on `to` when it is nearer.
glm::vec3 moveTowards(const glm::vec3& from, const glm::vec3& to, float maxDistance);

// Two positions are the same point when their squared distance is below 1e-10.
bool samePosition(const glm::vec3& a, const glm::vec3& b);

// Rises from 0 to `length` and falls back, repeating.
float pingPong(float t, float length);

}  // namespace engine
