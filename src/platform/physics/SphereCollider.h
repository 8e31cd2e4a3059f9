#pragma once

#include "platform/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
    ENGINE_COMPONENT(SphereCollider)
  public:
    static const FieldTable& fields();

    float radius = 0.5f;  // in the object's own space
};

}  // namespace engine
