#pragma once

#include "platform/core/Component.h"

// Removes its object a set time after the scene starts (game time, so a paused game keeps it).
class TurnOFF : public engine::Component {
    ENGINE_COMPONENT(TurnOFF)
  public:
    static const engine::FieldTable& fields();
    void start() override;

    float time = 0.0f;  // seconds after the start step
};
