#pragma once

#include "platform/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
    ENGINE_COMPONENT(BoxCollider)
  public:
    void describe(Fields& fields) override;

    glm::vec3 size{1.0f};  // edge lengths in the object's own space
};

}  // namespace engine
