#include "flow/FinishedToyView.h"

#include "flow/GameController.h"
#include "platform/core/Object.h"
#include "platform/render/VirtualCamera.h"

const engine::FieldTable& FinishedToyView::fields() {
    static const engine::FieldTable table =
        engine::FieldTable::of<FinishedToyView>()
            .ref("gameController", &FinishedToyView::gameController, engine::Required::yes)
            .add("hiddenWhenFinished", &FinishedToyView::hiddenWhenFinished);
    return table;
}

// Worked out again every frame from the controller, so no restart, toy switch or finish can leave
// the two out of step. The finished toy is on show from the finish (or the assembled opening) for as
// long as the play view's camera stays off: the next attempt switches it back on.
void FinishedToyView::lateUpdate() {
    const GameController* controller = gameController.get();
    if (!controller) {
        return;
    }
    const engine::VirtualCamera* play = controller->Focamera.get();
    const bool finished = controller->freeLook && !(play && play->object().activeInHierarchy());
    for (const engine::Ref<engine::Object>& object : hiddenWhenFinished) {
        engine::setActive(object, !finished);
    }
}
