#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

// Keeps its object facing a target every frame, world up kept up.
class LookAtController : public engine::Component {
    ENGINE_COMPONENT(LookAtController)
  public:
    static const engine::FieldTable& fields();
    void update() override;

    engine::Ref<engine::Object> target;  // without one the object keeps its turn
};
