#pragma once

#include "platform/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
    ENGINE_COMPONENT(BoxCollider)
  public:
    static const FieldTable& fields();

    glm::vec3 size{1.0f};  // edge lengths in the object's own space
};

}  // namespace engine
