#pragma once

#include <glm/glm.hpp>

namespace engine {

// Shapes in world space, for the overlap tests of the contact step.
struct WorldSphere {
    glm::vec3 center;
    float radius;
};

struct WorldBox {
    glm::vec3 center;
    glm::mat3 axes;  // unit axes as columns
    glm::vec3 halfSize;
};

bool overlaps(const WorldSphere& a, const WorldSphere& b);
bool overlaps(const WorldBox& box, const WorldSphere& sphere);
bool overlaps(const WorldBox& a, const WorldBox& b);

}  // namespace engine
