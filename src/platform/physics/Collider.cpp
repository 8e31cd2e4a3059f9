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

void Collider::describe(Fields& fields) {
    fields.add("isTrigger", isTrigger);
    fields.add("center", center);
}

Rigidbody* Collider::attachedBody() const {
    for (const Object* o = &object(); o; o = o->parent()) {
        if (auto* body = o->getComponent<Rigidbody>()) {
            return body;
        }
    }
    return nullptr;
}

}  // namespace engine
