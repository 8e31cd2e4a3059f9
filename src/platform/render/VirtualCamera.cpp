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

void VirtualCamera::describe(Fields& fields) {
    fields.add("lookAt", lookAt);
    fields.property<float>(
        "fieldOfView", [this] { return fieldOfView; },
        [this](const float& degrees) { fieldOfView = CameraPose::checkedFieldOfView(degrees); });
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
    return {transform().position(), transform().rotation(), fieldOfView};
}

}  // namespace engine
