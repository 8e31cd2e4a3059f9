#include "board/Selectobject.h"

#include <string>

#include "board/ContainerController.h"
#include "board/PuzzleFlow.h"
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
    const std::string& tag = other.object().tag();
    if (tag == kCheckBarTag) {
        checkBarContact(true);
    } else if (tag == kMiddleZoneTag && container) {
        container->inCenter = true;
    }
}

void Selectobject::onTriggerExit(engine::Collider& other) {
    const std::string& tag = other.object().tag();
    if (tag == kCheckBarTag) {
        checkBarContact(false);
    } else if (tag == kMiddleZoneTag && container) {
        container->inCenter = false;
    }
}

void Selectobject::checkBarContact(bool inBar) {
    // While a send runs the controller holds `idcheck` off, so the piece being sent stays chosen
    // even as it leaves the bar. Entering and leaving alike make this piece the board's `id`.
    if (container && gamcontroller && gamcontroller->pieceChoiceOpen()) {
        container->id = idNumber;
    }
    if (ellSav) {
        ellSav->savbe = inBar;
    }
    if (container) {
        container->ellenorzosavAktiv = inBar;
    }
}
