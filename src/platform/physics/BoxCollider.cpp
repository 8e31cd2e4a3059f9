#include "platform/physics/BoxCollider.h"

namespace engine {

void BoxCollider::describe(Fields& fields) {
    Collider::describe(fields);
    fields.add("size", size);
}

}  // namespace engine
