#pragma once

#include "platform/core/Component.h"
#include "platform/render/CameraPose.h"

namespace engine {

class Object;

// A view of the scene that the real camera can take: its object's place and turn, and a field of view.
// The real camera follows the one whose object was switched on last among the active ones; views are
// chosen by switching their objects on and off.
class VirtualCamera : public Component {
    ENGINE_COMPONENT(VirtualCamera)
  public:
    void awake() override;
    void lateUpdate() override;
    static const FieldTable& fields();

    // Turns toward the look-at target each frame while active; null for none.
    void setLookAt(Object* target);
    // Faces the look-at target now, if there is one.
    void aim();
    CameraPose pose() const;

    Ref<Object> lookAt;
    float fieldOfView = 60.0f;  // vertical, in degrees
};

}  // namespace engine
