#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class Label;
}

// One switch of the settings panel: a press flips the player's setting under `key` and stores it,
// and the label shows the setting's name and its state ("Sound: On") in the current language, as the
// store holds it, so a change made anywhere else shows too. A switch for the buzz stays away where the
// device cannot buzz.
class SettingsSwitch : public engine::Component {
    ENGINE_COMPONENT(SettingsSwitch)
  public:
    static const engine::FieldTable& fields();
    void start() override;
    void lateUpdate() override;

    void flip();

    static constexpr const char* kOnKey = "settings.on";
    static constexpr const char* kOffKey = "settings.off";

    std::string key;      // a PlayerSettings switch, e.g. "sound"
    std::string nameKey;  // its name in the language tables
    engine::Ref<engine::Label> label;
    bool needsVibration = false;  // only where the device can buzz
};
