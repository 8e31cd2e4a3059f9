/*
 * Re-aims its object at the target's current position on each update, so movement of either is
 * followed.
 */
#include "scene/LookAtController.h"

const engine::FieldTable& LookAtController::fields() {
    static const engine::FieldTable table =
        engine::FieldTable::of<LookAtController>().add("target", &LookAtController::target);
    return table;
}

void LookAtController::update() {
    if (engine::Object* t = target.get()) {
        transform().lookAt(t->transform().position());
    }
}
