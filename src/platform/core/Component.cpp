/*
 * Answers for a component through its object, and passes its timed sequences to the engine's
 * scheduler.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"

namespace engine {

const FieldTable& Component::fields() {
    static const FieldTable none = FieldTable::of<Component>();
    return none;
}

Transform& Component::transform() const {
    return object_->transform();
}

Engine& Component::engine() const {
    return object_->engine();
}

bool Component::isActiveAndEnabled() const {
    // A destroyed object stays in the tree until Engine::removeDestroyed runs, so it is ruled out
    // here by its mark.
    return enabled_ && object_->activeInHierarchy() && !object_->destroyed();
}

Sequence& Component::startSequence() {
    Engine& e = engine();
    return e.scheduler().start(*this, e.preciseTime(), e.time().frameCount, isActiveAndEnabled());
}

void Component::cancelSequences() {
    engine().scheduler().cancel(*this);
}

}  // namespace engine
