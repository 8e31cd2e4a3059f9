/*
 * Lists the two authored body settings in a field table, built once on first use and then shared.
 */
#include "platform/physics/Rigidbody.h"

namespace engine {

const FieldTable& Rigidbody::fields() {
    static const FieldTable table = FieldTable::of<Rigidbody>()
                                        .add("useGravity", &Rigidbody::useGravity)
                                        .add("isKinematic", &Rigidbody::isKinematic);
    return table;
}

}  // namespace engine
