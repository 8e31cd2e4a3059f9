#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

// Keeps its object facing a focus point. It turns in the late step, after every frame step has moved
// the focus, so the view never lags a frame behind.
class MenuCamcontrol : public engine::Component {
    ENGINE_COMPONENT(MenuCamcontrol)
  public:
    static const engine::FieldTable& fields();
    void lateUpdate() override;

    engine::Ref<engine::Object> focus;  // optional: without it the object keeps its turn
};
