/*
 * Keeps a scene view turned to its target and works out the pose to show for the current screen
 * shape. Each view registers with the VirtualCameraTracker service in awake(), then refreshes it
 * and aims in lateUpdate(). pose() handles upright screens itself and hands square or wider ones
 * to sidewaysPose(); both return a fresh pose and leave the transform as it is.
 */
#include "platform/render/VirtualCamera.h"

#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/input/Input.h"
#include "platform/render/VirtualCameraTracker.h"

namespace engine {

void VirtualCamera::awake() {
    engine().service<VirtualCameraTracker>().add(std::static_pointer_cast<VirtualCamera>(shared_from_this()));
}

void VirtualCamera::lateUpdate() {
    engine().service<VirtualCameraTracker>().refresh();
    aim();
}

const FieldTable& VirtualCamera::fields() {
    static const FieldTable table =
        FieldTable::of<VirtualCamera>()
            .add("lookAt", &VirtualCamera::lookAt)
            .property(
                "fieldOfView", [](const VirtualCamera& c) { return c.fieldOfView; },
                [](VirtualCamera& c, float degrees) {
                    c.fieldOfView = CameraPose::checkedFieldOfView(degrees);
                },
                Unit::degrees)
            .property(
                "widestAspect", [](const VirtualCamera& c) { return c.widestAspect; },
                [](VirtualCamera& c, float ratio) {
                    // Written as a negated test so that NaN, which fails every comparison, is
                    // refused along with negative ratios.
                    if (!(ratio >= 0.0f)) {
                        throw FieldError("expected a width-to-height ratio of 0 or more, not " +
                                         std::to_string(ratio));
                    }
                    c.widestAspect = ratio;
                })
            .add("uprightOffset", &VirtualCamera::uprightOffset)
            .property(
                "uprightFieldOfView", [](const VirtualCamera& c) { return c.uprightFieldOfView; },
                [](VirtualCamera& c, float degrees) {
                    // 0 skips the range check because pose() reads it as "use fieldOfView".
                    c.uprightFieldOfView = degrees == 0.0f ? 0.0f : CameraPose::checkedFieldOfView(degrees);
                },
                Unit::degrees);
    return table;
}

void VirtualCamera::setLookAt(Object* target) {
    lookAt = target ? Ref<Object>(target->shared_from_this()) : Ref<Object>();
}

void VirtualCamera::aim() {
    if (Object* target = lookAt.get()) {
        transform().lookAt(target->transform().position());
    }
}

CameraPose VirtualCamera::pose() const {
    const glm::vec2 screen = engine().input().screenSize();
    if (!(screen.y > screen.x)) {
        return sidewaysPose(screen);
    }
    const Object* parent = object().parent();
    // The offset is added before the parent's transform, so it is measured along the parent's axes
    // and moves with the parent.
    const glm::vec3 local = transform().localPosition() + uprightOffset;
    const glm::vec3 position = parent ? parent->transform().transformPoint(local) : local;
    // The transform's rotation was aimed from the place without the offset, so with a target it is
    // worked out again from the shifted position.
    glm::quat rotation = transform().rotation();
    if (const Object* target = lookAt.get()) {
        const glm::vec3 direction = target->transform().position() - position;
        // Within about a millionth of a unit of the target there is no usable direction, and
        // normalizing a zero vector would give NaN; the transform's own rotation stands instead.
        if (glm::dot(direction, direction) > 1e-12f) {
            rotation = glm::quatLookAtLH(glm::normalize(direction), glm::vec3(0.0f, 1.0f, 0.0f));
        }
    }
    return {position, rotation, uprightFieldOfView > 0.0f ? uprightFieldOfView : fieldOfView};
}

CameraPose VirtualCamera::sidewaysPose(glm::vec2 screen) const {
    const CameraPose authored{transform().position(), transform().rotation(), fieldOfView};
    const Object* target = lookAt.get();
    // A screen without height counts as ratio 0, which avoids the division and falls through to
    // the authored pose.
    const float aspect = screen.y > 0.0f ? screen.x / screen.y : 0.0f;
    if (!target || widestAspect <= 0.0f || aspect <= widestAspect) {
        return authored;
    }
    // Nearer the target by the ratio of the widths: the target's depth shows as much across as at
    // the widest ratio, and the way the view turns to it stays the same.
    const glm::vec3 focus = target->transform().position();
    // With widestAspect 2 on a 2400 × 800 screen the aspect is 3, so a view 9 units from its
    // target moves to 6. Width shown there grows with distance times aspect, and 6 × 3 equals 9 ×
    // 2.
    return {focus + (authored.position - focus) * (widestAspect / aspect), authored.rotation, fieldOfView};
}

}  // namespace engine
