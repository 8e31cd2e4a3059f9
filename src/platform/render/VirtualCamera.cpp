/*
 * Joins the tracker when it wakes, and at each late step first lets the tracker look for cameras
 * switched on, then turns its object toward the target. The pose is put together from the
 * transform at the moment it is asked for, so it follows the latest aim.
 */
#include "platform/render/VirtualCamera.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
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
                    // Values set through the field table pass this check; code that writes the
                    // member directly skips it.
                    c.fieldOfView = CameraPose::checkedFieldOfView(degrees);
                },
                Unit::degrees);
    return table;
}

void VirtualCamera::setLookAt(Object* target) {
    // Keeps a reference made from the object's shared pointer, so the target must be owned by one.
    lookAt = target ? Ref<Object>(target->shared_from_this()) : Ref<Object>();
}

void VirtualCamera::aim() {
    if (Object* target = lookAt.get()) {
        transform().lookAt(target->transform().position());
    }
}

CameraPose VirtualCamera::pose() const {
    return {transform().position(), transform().rotation(), fieldOfView};
}

}  // namespace engine
