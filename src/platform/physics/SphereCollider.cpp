#include "platform/physics/SphereCollider.h"

namespace engine {

void SphereCollider::describe(Fields& fields) {
    Collider::describe(fields);
    fields.add("radius", radius);
}

}  // namespace engine
