#include "scene/Comic.h"

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"

void Comic::describe(engine::Fields& f) {
    f.add("speed", speed);
    f.add("rotationEuler", rotationEuler);
}

void Comic::update() {
    rotationEuler.z += speed * engine().time().deltaTime;
    transform().setEulerAngles(rotationEuler);
}
