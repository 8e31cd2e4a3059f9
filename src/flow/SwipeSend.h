#pragma once

#include <map>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class GameController;

// The send gesture: a finger that moves up the screen far enough, and more up than sideways, sends
// the piece in the check bar. One gesture sends at most once, so a long swipe is not two sends;
// whether the send is accepted is the controller's business.
class SwipeSend : public engine::Component {
    ENGINE_COMPONENT(SwipeSend)
  public:
    static const engine::FieldTable& fields();
    void update() override;

    engine::Ref<GameController> gameController;
    float threshold = 120.0f;  // screen pixels of upward travel that make a send
    int sends = 0;             // gestures that called the controller, for the console

  private:
    struct Gesture {
        float up = 0.0f;        // upward travel since the finger went down
        float sideways = 0.0f;  // absolute horizontal travel, to tell a swipe up from a ring turn
        bool fired = false;
    };
    std::map<int, Gesture> gestures_;  // by finger
};
