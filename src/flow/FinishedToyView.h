#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class Object;
}
class GameController;

// Keeps what belongs to putting a toy together out of the finished toy's view: while the controller
// shows a finished toy (from the last piece's send, or a toy that opens assembled, until the next
// attempt) the send button, which could send nothing, and the hammer over the check bar, which would
// stand in front of the toy in the free look, are hidden.
class FinishedToyView : public engine::Component {
    ENGINE_COMPONENT(FinishedToyView)
  public:
    static const engine::FieldTable& fields();
    void lateUpdate() override;

    engine::Ref<GameController> gameController;
    std::vector<engine::Ref<engine::Object>> hiddenWhenFinished;
};
