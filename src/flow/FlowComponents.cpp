/*
 * Adds the flow's four component types to the registry it is given; no component object is made
 * here.
 */
#include "flow/FlowComponents.h"

#include "flow/FinishedToyView.h"
#include "flow/GameController.h"
#include "flow/RecordsPanel.h"
#include "flow/SwipeSend.h"
#include "platform/core/ComponentRegistry.h"

void registerFlowComponents(engine::ComponentRegistry& registry) {
    registry.add<FinishedToyView>();
    registry.add<GameController>();
    registry.add<RecordsPanel>();
    registry.add<SwipeSend>();
}
