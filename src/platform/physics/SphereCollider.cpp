/*
 * Extends the base collider's field table with the radius, building it once on first use.
 */
#include "platform/physics/SphereCollider.h"

namespace engine {

const FieldTable& SphereCollider::fields() {
    static const FieldTable table =
        FieldTable::of<SphereCollider>().include(Collider::fields()).add("radius", &SphereCollider::radius);
    return table;
}

}  // namespace engine
