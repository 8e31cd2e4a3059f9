#include "platform/render/Camera.h"

#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/render/VirtualCamera.h"
#include "platform/render/VirtualCameraTracker.h"

namespace engine {

namespace {

// Slow at both ends, so neither leaving a view nor arriving at the next one jerks.
float easeInOut(float t) {
    return t * t * (3.0f - 2.0f * t);
}

float checked(float value, bool allowZero, const char* what) {
    if (!(value > 0.0f || (allowZero && value == 0.0f))) {
        throw FieldError(std::string("expected ") + what + ", not " + std::to_string(value));
    }
    return value;
}

}  // namespace

void Camera::awake() {
    // Each clip distance is checked as it is read; only together can they be seen to be the wrong way
    // round, which would leave nothing between them to draw.
    if (farClip > nearClip) {
        return;
    }
    engine().log().error(object().path() + ": Camera farClip " + std::to_string(farClip) +
                         " is not beyond nearClip " + std::to_string(nearClip) + "; using the defaults");
    const Camera defaults;
    nearClip = defaults.nearClip;
    farClip = defaults.farClip;
}

const FieldTable& Camera::fields() {
    static const FieldTable table =
        FieldTable::of<Camera>()
            .add("backgroundColor", &Camera::backgroundColor)
            .property(
                "fieldOfView", [](const Camera& c) { return c.fieldOfView; },
                [](Camera& c, float degrees) { c.fieldOfView = CameraPose::checkedFieldOfView(degrees); },
                Unit::degrees)
            .property(
                "narrowestAspect", [](const Camera& c) { return c.narrowestAspect; },
                [](Camera& c, float value) {
                    c.narrowestAspect = checked(value, true, "a width-to-height ratio of 0 or more");
                })
            .property(
                "nearClip", [](const Camera& c) { return c.nearClip; },
                [](Camera& c, float value) { c.nearClip = checked(value, false, "a positive distance"); })
            .property(
                "farClip", [](const Camera& c) { return c.farClip; },
                [](Camera& c, float value) { c.farClip = checked(value, false, "a positive distance"); })
            .property(
                "blendTime", [](const Camera& c) { return c.blendTime; },
                [](Camera& c, float value) { c.blendTime = checked(value, true, "a time of 0 or more"); },
                Unit::seconds)
            .computed("activeVirtualCamera", [](const Camera& c) {
                VirtualCamera* active = c.activeVirtualCamera();
                return active ? Ref<Object>(active->object().shared_from_this()) : Ref<Object>();
            });
    return table;
}

VirtualCamera* Camera::activeVirtualCamera() const {
    return engine().service<VirtualCameraTracker>().active();
}

void Camera::lateUpdate() {
    VirtualCamera* target = activeVirtualCamera();
    if (!target) {
        followed_.reset();
        return;
    }
    // Virtual cameras aim in their own late step too, which may come after this one.
    target->aim();
    if (followed_.get() != target) {
        followed_ = std::static_pointer_cast<VirtualCamera>(target->shared_from_this());
        blending_ = hasView_ && blendTime > 0.0f;
        blendFrom_ = currentPose();
        blendElapsed_ = 0.0f;
        hasView_ = true;
    } else if (blending_) {
        blendElapsed_ += engine().time().deltaTime;
        blending_ = blendElapsed_ < blendTime;
    }
    show(blending_ ? CameraPose::blend(blendFrom_, target->pose(), easeInOut(blendElapsed_ / blendTime))
                   : target->pose());
}

CameraPose Camera::currentPose() const {
    return {transform().position(), transform().rotation(), fieldOfView};
}

void Camera::show(const CameraPose& pose) {
    transform().setPosition(pose.position);
    transform().setRotation(pose.rotation);
    fieldOfView = pose.fieldOfView;
}

glm::mat4 Camera::viewMatrix() const {
    // This engine looks down +z in a left-handed space; OpenGL's eye looks down −z. Mirroring z turns
    // one into the other and keeps +x right and +y up, so the picture is the same.
    const glm::mat4 mirrorZ = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
    const glm::mat4 turn = glm::mat4_cast(glm::conjugate(transform().rotation()));
    return mirrorZ * turn * glm::translate(glm::mat4(1.0f), -transform().position());
}

glm::mat4 Camera::projectionMatrix(float aspect) const {
    float vertical = glm::radians(fieldOfView);
    if (aspect > 0.0f && aspect < narrowestAspect) {
        vertical = 2.0f * std::atan(std::tan(vertical * 0.5f) * narrowestAspect / aspect);
    }
    return glm::perspective(vertical, aspect, nearClip, farClip);
}

}  // namespace engine
