/*
 * Adds each flow component type to the registry the caller passes in, and keeps no state of its
 * own.
 */
#include "flow/FlowComponents.h"

#include "flow/FaultFeedback.h"
#include "flow/FinishedToyView.h"
#include "flow/FitFeedback.h"
#include "flow/GameController.h"
#include "flow/LeaveConfirm.h"
#include "flow/NextPiecePicture.h"
#include "flow/RecordsPanel.h"
#include "flow/SwipeSend.h"
#include "platform/core/ComponentRegistry.h"

void registerFlowComponents(engine::ComponentRegistry& registry) {
    registry.add<FaultFeedback>();
    registry.add<FinishedToyView>();
    registry.add<FitFeedback>();
    // CameraRig and Grading have no entry here: the controller constructs them on the spot from
    // itself.
    registry.add<GameController>();
    registry.add<LeaveConfirm>();
    registry.add<NextPiecePicture>();
    registry.add<RecordsPanel>();
    registry.add<SwipeSend>();
}
