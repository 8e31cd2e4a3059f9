#include "flow/LeaveConfirm.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/system/System.h"

const engine::FieldTable& LeaveConfirm::fields() {
    static const engine::FieldTable table =
        engine::FieldTable::of<LeaveConfirm>()
            .ref("question", &LeaveConfirm::question, engine::Required::yes)
            .ref("exitButton", &LeaveConfirm::exitButton, engine::Required::yes)
            .op("Ask", &LeaveConfirm::Ask)
            .op("Stay", &LeaveConfirm::Stay);
    return table;
}

void LeaveConfirm::Ask() {
    engine::setActive(question, true);
}

void LeaveConfirm::Stay() {
    engine::setActive(question, false);
}

// Late, so that it has the last word over the controller, which shows the exit control at its start.
void LeaveConfirm::lateUpdate() {
    if (!engine().service<engine::System>().canQuit()) {
        engine::setActive(exitButton, false);
        engine::setActive(question, false);
    }
}
