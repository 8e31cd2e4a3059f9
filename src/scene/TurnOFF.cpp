/*
 * Queues a wait of `time` seconds in the start step, then destroys the object holding this
 * component.
 */
#include "scene/TurnOFF.h"

#include "platform/core/Engine.h"
#include "platform/core/Sequence.h"

const engine::FieldTable& TurnOFF::fields() {
    static const engine::FieldTable table = engine::FieldTable::of<TurnOFF>().add("time", &TurnOFF::time);
    return table;
}

void TurnOFF::start() {
    startSequence().wait(time).then([this] { engine().destroy(object()); });
}
