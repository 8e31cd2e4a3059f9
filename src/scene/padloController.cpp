/*
 * Closes part of the gap between an object's height and a set height each frame, leaving x and z
 * alone.
 */
#include "scene/padloController.h"

#include <algorithm>

#include "platform/core/Engine.h"

const engine::FieldTable& padloController::fields() {
    static const engine::FieldTable table = engine::FieldTable::of<padloController>()
                                                .add("mypos", &padloController::mypos)
                                                .add("followpos", &padloController::followpos)
                                                .add("speed", &padloController::speed)
                                                .add("follow", &padloController::follow);
    return table;
}

void padloController::start() {
    mypos = engine::refTo(&object());
}

void padloController::update() {
    if (!follow || !mypos) {
        return;
    }
    engine::Transform& t = mypos->transform();
    glm::vec3 p = t.position();
    // At speed 10 and a 0.02 s frame the share is 0.2, so a gap of 5 closes by 1. The clamp keeps
    // a long frame from overshooting.
    const float share = std::clamp(speed * engine().time().deltaTime, 0.0f, 1.0f);
    p.y += (followpos - p.y) * share;
    t.setPosition(p);
}
