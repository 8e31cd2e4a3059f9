#include "platform/physics/Rigidbody.h"

namespace engine {

void Rigidbody::describe(Fields& fields) {
    fields.add("useGravity", useGravity);
    fields.add("isKinematic", isKinematic);
}

}  // namespace engine
