#include "scene/padloController.h"

#include <algorithm>

#include "platform/core/Engine.h"

void padloController::describe(engine::Fields& f) {
    f.add("mypos", mypos);
    f.add("followpos", followpos);
    f.add("speed", speed);
    f.add("follow", follow);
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
    const float share = std::clamp(speed * engine().time().deltaTime, 0.0f, 1.0f);
    p.y += (followpos - p.y) * share;
    t.setPosition(p);
}
