#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

// Turns a directional light about the vertical axis with a target object every frame; the light keeps
// its own elevation and tilt, so the room's shadows swing round with the target.
class DirectionalLightColntroller : public engine::Component {
    ENGINE_COMPONENT(DirectionalLightColntroller)
  public:
    static const engine::FieldTable& fields();
    void update() override;

    engine::Ref<engine::Object> look;             // whose heading the light follows
    engine::Ref<engine::Object> directinalLight;  // the light's object
};
