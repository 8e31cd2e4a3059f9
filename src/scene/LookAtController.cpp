#include "scene/LookAtController.h"

void LookAtController::describe(engine::Fields& f) {
    f.add("target", target);
}

void LookAtController::update() {
    if (engine::Object* t = target.get()) {
        transform().lookAt(t->transform().position());
    }
}
