#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace engine {

class Rigidbody;

// A volume that reports contacts. Contacts are reported between two colliders that overlap when at
// least one of them is a trigger and at least one sits under a rigid body; nothing pushes anything.
class Collider : public Component {
  public:
    ~Collider() override;

    void awake() override;
    static const FieldTable& fields();

    bool isTrigger = false;
    glm::vec3 center{0.0f};  // in the object's own space

    // Registration order: contacts are reported in this order, which keeps runs repeatable.
    long serial() const { return serial_; }
    bool participates() const { return isActiveAndEnabled(); }
    Rigidbody* attachedBody() const;

  private:
    long serial_ = -1;
};

}  // namespace engine
