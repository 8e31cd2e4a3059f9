/*
 * Looks up the timeline player on its own object at start and plays the cloud entry on it, logging
 * an error and stopping if either is missing.
 */
#include "scene/CloudController.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"

const engine::FieldTable& CloudController::fields() {
    static const engine::FieldTable table = engine::FieldTable::of<CloudController>()
                                                .add("anim", &CloudController::anim)
                                                .add("_director", &CloudController::_director);
    return table;
}

void CloudController::start() {
    _director = engine::refTo(getComponent<engine::TimelinePlayer>());
    if (!_director) {
        engine().log().error("CloudController at '" + object().path() + "': no TimelinePlayer on its object");
        return;
    }
    // The size test must come first, as indexing an empty list would be undefined; the second test
    // catches an entry left null.
    if (anim.size() <= kCloud || !anim[kCloud]) {
        engine().log().error("CloudController at '" + object().path() + "': anim[0] (the clouds) is missing");
        return;
    }
    _director->play(anim[kCloud]);
}
