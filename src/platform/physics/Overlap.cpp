/*
 * Tests pairs of world-space spheres and boxes for overlap. Shapes that just touch count as
 * overlapping. The box tests project onto the box axes, so those must be unit length and at right
 * angles.
 */
#include "platform/physics/Overlap.h"

#include <cmath>

namespace engine {

bool overlaps(const WorldSphere& a, const WorldSphere& b) {
    const glm::vec3 d = a.center - b.center;
    // Squared lengths are compared, which spares a square root.
    const float r = a.radius + b.radius;
    return glm::dot(d, d) <= r * r;
}

bool overlaps(const WorldBox& box, const WorldSphere& sphere) {
    // Closest point of the box to the sphere's centre, found in the box's own axes.
    const glm::vec3 d = sphere.center - box.center;
    glm::vec3 closest = box.center;
    for (int i = 0; i < 3; ++i) {
        // Clamping keeps the point within the box on each axis. With half size 1, a sphere centre
        // 3 along x gives 1, a gap of 2, so a radius of 2 just touches. A centre inside the box is
        // its own closest point.
        const float along = glm::clamp(glm::dot(d, box.axes[i]), -box.halfSize[i], box.halfSize[i]);
        closest += along * box.axes[i];
    }
    const glm::vec3 gap = sphere.center - closest;
    return glm::dot(gap, gap) <= sphere.radius * sphere.radius;
}

bool overlaps(const WorldBox& a, const WorldBox& b) {
    // Separating axis test over the 15 candidate axes of two boxes.
    glm::mat3 r;
    glm::mat3 absR;
    // For nearly parallel edges the cross product is almost zero and both sides of its test
    // vanish; this small margin keeps rounding from reporting a false gap there.
    constexpr float kParallel = 1e-6f;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r[i][j] = glm::dot(a.axes[i], b.axes[j]);
            absR[i][j] = std::fabs(r[i][j]) + kParallel;
        }
    }
    const glm::vec3 d = b.center - a.center;
    // The offset between the centres in a's axes, the frame all the tests below work in.
    const glm::vec3 t(glm::dot(d, a.axes[0]), glm::dot(d, a.axes[1]), glm::dot(d, a.axes[2]));
    const glm::vec3& ea = a.halfSize;
    const glm::vec3& eb = b.halfSize;

    for (int i = 0; i < 3; ++i) {
        const float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        if (std::fabs(t[i]) > ea[i] + rb)
            return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
        const float tj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::fabs(tj) > ra + eb[j])
            return false;
    }
    // The nine cross products of an edge of a with an edge of b. The axis is not normalised: both
    // sides of the comparison grow with its length, so the result is the same.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            const float tl = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            if (std::fabs(tl) > ra + rb)
                return false;
        }
    }
    return true;
}

}  // namespace engine
