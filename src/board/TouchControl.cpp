#include "board/TouchControl.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"

void TouchControl::describe(engine::Fields& f) {
    f.add("szetszortJatekokCenter", szetszortJatekokCenter);
    f.add("horizontalSpeed", horizontalSpeed);
    f.add("Yturn", Yturn);
}

void TouchControl::start() {
    Yturn = 0.0f;
}

void TouchControl::update() {
    engine::Object* center = szetszortJatekokCenter.get();
    const auto& touches = engine().input().touches();
    if (!center || touches.empty()) {
        return;
    }
    const float dt = engine().time().deltaTime;
    // Every moving finger adds its own sideways movement; a resting one adds nothing.
    for (const engine::Touch& touch : touches) {
        if (touch.phase != engine::TouchPhase::Moved) {
            continue;
        }
        Yturn += dt * (horizontalSpeed * touch.deltaPosition.x);
        center->transform().setLocalEulerAngles({0.0f, -Yturn, 0.0f});
    }
}
