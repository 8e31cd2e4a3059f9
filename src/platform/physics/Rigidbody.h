#pragma once

#include "platform/core/Component.h"

namespace engine {

// Marks an object as a body for contact reports. Bodies here never move on their own: gravity and
// kinematic motion are recorded as authored, and the program moves every body itself.
class Rigidbody : public Component {
    ENGINE_COMPONENT(Rigidbody)
  public:
    static const FieldTable& fields();

    bool useGravity = true;
    bool isKinematic = false;
};

}  // namespace engine
