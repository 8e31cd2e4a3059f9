#pragma once

#include "platform/core/Component.h"
#include "platform/render/CameraPose.h"

namespace engine {

class Object;

// A view of the scene that the real camera can take: its object's place and turn, and a field of view.
// The real camera follows the one whose object was switched on last among the active ones; views are
// chosen by switching their objects on and off. On a screen taller than wide a view may stand
// elsewhere and see wider: a phone held upright frames the toy from higher and further back than a
// landscape screen, where the same place would show a band of sky over a small ring.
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
    // Where the view stands and looks now, for the screen it is shown on.
    CameraPose pose() const;

    Ref<Object> lookAt;
    float fieldOfView = 60.0f;  // vertical, in degrees
    // On a screen taller than wide: added to the local position (so a timeline's moves still count),
    // after which the view turns to its look-at target again; and the vertical field of view, 0 for
    // the same as `fieldOfView`.
    glm::vec3 uprightOffset{0.0f};
    float uprightFieldOfView = 0.0f;
    // On a screen wider than this ratio a view with a look-at target comes nearer to it, so that it
    // shows no more across the target than at this ratio: a phone held sideways sees the ring as
    // large across as a tablet does, rather than a small ring in a wide band of room. 0 keeps the
    // view where it is on every screen.
    float widestAspect = 0.0f;

  private:
    CameraPose sidewaysPose(glm::vec2 screen) const;
};

}  // namespace engine
