#include "data/PlayerSettings.h"

#include <algorithm>

#include "data/PreferenceKeys.h"
#include "platform/storage/Preferences.h"

namespace {

// Sound, music and the buzz are there unless the player turns them off; the aids for motion and
// turning are asked for, and the detailed drawing is what a device gets until the player or the
// renderer chooses otherwise.
constexpr PlayerSettings::Switch kSwitches[] = {
    {PreferenceKeys::kSound, true},       {PreferenceKeys::kMusic, true},
    {PreferenceKeys::kVibration, true},   {PreferenceKeys::kReducedMotion, false},
    {PreferenceKeys::kTurnAssist, false}, {PreferenceKeys::kGraphics, true},
};

const PlayerSettings::Switch* find(std::string_view key) {
    const auto* it = std::find_if(std::begin(kSwitches), std::end(kSwitches),
                                  [key](const PlayerSettings::Switch& s) { return s.key == key; });
    return it == std::end(kSwitches) ? nullptr : it;
}

}  // namespace

std::span<const PlayerSettings::Switch> PlayerSettings::switches() {
    return kSwitches;
}

bool PlayerSettings::isSwitch(std::string_view key) {
    return find(key) != nullptr;
}

bool PlayerSettings::on(const engine::Preferences& prefs, std::string_view key) {
    const Switch* s = find(key);
    if (!s) {
        return false;
    }
    // Anything but 0 counts as on, so a hand-edited 2 does not turn the sound off.
    return prefs.getInt(key, s->byDefault ? 1 : 0) != 0;
}

bool PlayerSettings::flip(engine::Preferences& prefs, std::string_view key) {
    if (!isSwitch(key)) {
        return false;
    }
    const bool now = !on(prefs, key);
    prefs.setInt(key, now ? 1 : 0);
    return now;
}
