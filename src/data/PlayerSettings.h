#pragma once

#include <span>
#include <string_view>

namespace engine {
class Preferences;
}

// The player's switches of the settings panel: each is an int key of the preference store, 1 on and
// 0 off, with a default for a store that has never held it (a fresh install, or one wiped at a
// first start). Every reader asks here, so a switch never reads as on in one place and off in another.
class PlayerSettings {
  public:
    struct Switch {
        std::string_view key;
        bool byDefault;
    };
    static std::span<const Switch> switches();

    // Whether the switch under `key` is on; a key that names no switch reads as off.
    static bool on(const engine::Preferences& prefs, std::string_view key);
    // Stores the switch's new state and answers it; a key that names no switch is left alone (false).
    static bool flip(engine::Preferences& prefs, std::string_view key);
    static bool isSwitch(std::string_view key);
};
