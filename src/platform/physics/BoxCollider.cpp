/*
 * Builds, on first use, one field table: the shared collider fields plus the box's size.
 */
#include "platform/physics/BoxCollider.h"

namespace engine {

const FieldTable& BoxCollider::fields() {
    static const FieldTable table =
        FieldTable::of<BoxCollider>().include(Collider::fields()).add("size", &BoxCollider::size);
    return table;
}

}  // namespace engine
