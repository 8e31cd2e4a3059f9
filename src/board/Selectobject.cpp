#include "board/Selectobject.h"

#include <string>

#include "board/ContainerController.h"
#include "board/ellenorzosavcontroller.h"
#include "flow/GameController.h"
#include "platform/core/Object.h"
#include "platform/physics/Collider.h"

void Selectobject::describe(engine::Fields& f) {
    f.add("container", container);
    f.add("ellSav", ellSav);
    f.add("gamcontroller", gamcontroller);
    f.add("idNumber", idNumber);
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
    if (container && gamcontroller && gamcontroller->idcheck) {
        container->id = idNumber;
    }
    if (ellSav) {
        ellSav->savbe = inBar;
    }
    if (container) {
        container->ellenorzosavAktiv = inBar;
    }
}
