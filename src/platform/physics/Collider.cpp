/*
 * Ties a collider's lifetime to the contact step: awake registers it and keeps the serial it is
 * given, and the destructor takes it out again. A serial still at -1 means awake never ran, so
 * there is nothing to remove.
 */
#include "platform/physics/Collider.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

Collider::~Collider() {
    if (serial_ >= 0) {
        engine().physics().remove(*this);
    }
}

void Collider::awake() {
    serial_ = engine().physics().add(*this);
}

const FieldTable& Collider::fields() {
    static const FieldTable table =
        FieldTable::of<Collider>().add("isTrigger", &Collider::isTrigger).add("center", &Collider::center);
    return table;
}

// The nearest body wins, starting with the collider's own object and going up through its parents;
// null when there is none.
Rigidbody* Collider::attachedBody() const {
    for (const Object* o = &object(); o; o = o->parent()) {
        if (auto* body = o->getComponent<Rigidbody>()) {
            return body;
        }
    }
    return nullptr;
}

}  // namespace engine
