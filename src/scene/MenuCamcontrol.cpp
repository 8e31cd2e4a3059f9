/*
 * Turns its object towards the focus in the late update step, and leaves its rotation alone
 * without one.
 */
#include "scene/MenuCamcontrol.h"

const engine::FieldTable& MenuCamcontrol::fields() {
    static const engine::FieldTable table =
        engine::FieldTable::of<MenuCamcontrol>().add("focus", &MenuCamcontrol::focus);
    return table;
}

void MenuCamcontrol::lateUpdate() {
    if (engine::Object* target = focus.get()) {
        transform().lookAt(target->transform().position());
    }
}
