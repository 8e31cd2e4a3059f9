#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class ContainerController;
class PuzzleFlow;
class ellenorzosavcontroller;

// Sits on every ring piece (added by the board's set-up) and reports the piece's contacts with the
// check bar and the middle zone to the board, which alone decides what they change.
class Selectobject : public engine::Component {
    ENGINE_COMPONENT(Selectobject)
  public:
    static const engine::FieldTable& fields();
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    engine::Ref<ContainerController> container;
    engine::Ref<ellenorzosavcontroller> ellSav;  // the check bar
    engine::Ref<PuzzleFlow> gamcontroller;
    int idNumber = 0;  // this ring piece's index

  private:
    void report(const engine::Collider& other, bool entered);
};
