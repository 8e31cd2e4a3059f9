/*
 * Enters the board's component types in the registry that the caller passes in.
 */
#include "board/BoardComponents.h"

#include "board/ContainerController.h"
#include "board/MaterialChange.h"
#include "board/Selectobject.h"
#include "board/TouchControl.h"
#include "board/ellenorzosavcontroller.h"
#include "platform/core/ComponentRegistry.h"

void registerBoardComponents(engine::ComponentRegistry& registry) {
    registry.add<ContainerController>();
    registry.add<Selectobject>();
    registry.add<TouchControl>();
    registry.add<ellenorzosavcontroller>();
    // ContainerController attaches this one from code, to each detail part during a puzzle's
    // set-up.
    registry.add<MaterialChange>();
}
