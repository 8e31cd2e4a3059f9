#include "scene/TurnOFF.h"

#include "platform/core/Engine.h"
#include "platform/core/Sequence.h"

void TurnOFF::describe(engine::Fields& f) {
    f.add("time", time);
}

void TurnOFF::start() {
    startSequence().wait(time).then([this] { engine().destroy(object()); });
}
