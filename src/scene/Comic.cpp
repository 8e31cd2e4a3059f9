/*
 * Adds to a stored angle every frame and writes the whole rotation from it, so x and y also come
 * from the stored value.
 */
#include "scene/Comic.h"

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"

const engine::FieldTable& Comic::fields() {
    static const engine::FieldTable table = engine::FieldTable::of<Comic>()
                                                .add("speed", &Comic::speed, engine::Unit::degreesPerSecond)
                                                .add("rotationEuler", &Comic::rotationEuler);
    return table;
}

void Comic::update() {
    // Scaling by frame time keeps the rate independent of frame rate: speed 90 over 0.02 seconds
    // adds 1.8 degrees.
    rotationEuler.z += speed * engine().time().deltaTime;
    transform().setEulerAngles(rotationEuler);
}
