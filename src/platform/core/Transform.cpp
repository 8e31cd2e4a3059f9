/*
 * Keeps only parent-relative values and derives world-space ones on demand by recursing up the
 * parent chain. Nothing is cached, so moving a parent carries its children along without any
 * update. World setters convert through the parent's current world transform, so the world value
 * they set holds only until an ancestor changes.
 */
#include "platform/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace engine {

const Transform* Transform::parent() const {
    const Object* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

glm::vec3 Transform::localEulerAngles() const {
    return quatToEuler(localRotation_);
}

void Transform::setLocalEulerAngles(const glm::vec3& degrees) {
    localRotation_ = eulerToQuat(degrees);
}

glm::mat4 Transform::localToWorld() const {
    // Applied right to left: with no rotation, scale 2 and position (5, 0, 0), the point (1, 0, 0)
    // becomes (7, 0, 0).
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1.0f), glm::vec3(localScale_));
    const Transform* p = parent();
    return p ? p->localToWorld() * local : local;
}

glm::vec3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(const glm::vec3& position) {
    const Transform* p = parent();
    // Inverts the parent's matrix, so no ancestor may have scale 0.
    localPosition_ = p ? p->inverseTransformPoint(position) : position;
}

glm::quat Transform::rotation() const {
    const Transform* p = parent();
    return p ? glm::normalize(p->rotation() * localRotation_) : localRotation_;
}

void Transform::setRotation(const glm::quat& rotation) {
    const Transform* p = parent();
    // Cancels the parent's rotation in advance, so that rotation() multiplies back to the
    // requested one.
    localRotation_ = glm::normalize(p ? glm::inverse(p->rotation()) * rotation : rotation);
}

glm::vec3 Transform::eulerAngles() const {
    return quatToEuler(rotation());
}

void Transform::setEulerAngles(const glm::vec3& degrees) {
    setRotation(eulerToQuat(degrees));
}

float Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? p->lossyScale() * localScale_ : localScale_;
}

glm::vec3 Transform::transformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(worldToLocal() * glm::vec4(world, 1.0f));
}

void Transform::lookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    const glm::vec3 direction = target - position();
    // Targets closer than about 1e-6 give no usable direction, and normalizing a zero vector would
    // divide by zero.
    if (glm::dot(direction, direction) < 1e-12f) {
        return;
    }
    const glm::vec3 forwardAxis = glm::normalize(direction);
    // Looking straight up or down leaves the up axis undefined; keep the current turn then.
    if (std::abs(glm::dot(forwardAxis, glm::normalize(worldUp))) > 0.99999f) {
        return;
    }
    // The left-handed variant maps +z, the forward axis here, onto the direction.
    setRotation(glm::quatLookAtLH(forwardAxis, worldUp));
}

}  // namespace engine
