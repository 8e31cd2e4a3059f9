#include "scene/MenuCamcontrol.h"

void MenuCamcontrol::describe(engine::Fields& f) {
    f.add("focus", focus);
}

void MenuCamcontrol::lateUpdate() {
    if (engine::Object* target = focus.get()) {
        transform().lookAt(target->transform().position());
    }
}
