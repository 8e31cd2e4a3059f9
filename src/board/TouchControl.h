#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class Object;
}

// Turns the piece ring about the vertical axis with sideways swipes.
class TouchControl : public engine::Component {
    ENGINE_COMPONENT(TouchControl)
  public:
    void describe(engine::Fields& f) override;
    void start() override;
    void update() override;  // the turning step

    engine::Ref<engine::Object> szetszortJatekokCenter;  // the ring centre
    // Degrees per pixel of horizontal finger movement per second of frame time: the frame time is
    // part of the product, so the same swipe turns less at a higher frame rate.
    float horizontalSpeed = 0.0f;
    float Yturn = 0.0f;  // accumulated turn in degrees, unbounded
};
