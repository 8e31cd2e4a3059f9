#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class Object;
}

// The exit control asks before the game goes: "Leave the game?" with Yes, which quits, and No. Where
// leaving means nothing (a browser page, which the player closes), the exit control is not shown.
class LeaveConfirm : public engine::Component {
    ENGINE_COMPONENT(LeaveConfirm)
  public:
    static const engine::FieldTable& fields();
    void lateUpdate() override;

    void Ask();   // the question comes up
    void Stay();  // No: the question goes, the game goes on

    engine::Ref<engine::Object> question;    // the panel with its two answers
    engine::Ref<engine::Object> exitButton;  // the room's exit control
};
