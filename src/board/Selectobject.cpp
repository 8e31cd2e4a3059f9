/*
 * Turns a ring piece's trigger contacts into calls on the board: entering and leaving share one
 * routine, which picks the call by the tag of the object touched and changes nothing in the piece
 * itself.
 */
#include "board/Selectobject.h"

#include <string>

#include "board/ContainerController.h"
#include "board/PuzzleFlow.h"
#include "board/RingModel.h"
#include "board/ellenorzosavcontroller.h"
#include "platform/core/Object.h"
#include "platform/physics/Collider.h"

const engine::FieldTable& Selectobject::fields() {
    static const engine::FieldTable table = engine::FieldTable::of<Selectobject>()
                                                .add("container", &Selectobject::container)
                                                .add("ellSav", &Selectobject::ellSav)
                                                .add("gamcontroller", &Selectobject::gamcontroller)
                                                .add("idNumber", &Selectobject::idNumber);
    return table;
}

void Selectobject::onTriggerEnter(engine::Collider& other) {
    report(other, true);
}

void Selectobject::onTriggerExit(engine::Collider& other) {
    report(other, false);
}

void Selectobject::report(const engine::Collider& other, bool entered) {
    // Both calls below go through this reference, so a piece without a board drops its contacts.
    if (!container) {
        return;
    }
    const std::string& tag = other.object().tag();
    // A contact with any other tag matches neither branch and is ignored.
    if (tag == RingModel::kCheckBarTag) {
        // The index tells the board which piece is meant: piece 3 leaving the bar arrives as
        // barContact(3, false).
        container->barContact(idNumber, entered);
    } else if (tag == RingModel::kMiddleZoneTag) {
        // No index goes along here, so the call alone does not say which piece crossed the zone.
        container->zoneContact(entered);
    }
}
