/*
 * Polls the stored sound and reduced-motion switches each frame and acts only when one differs
 * from the value last applied. Sound sets the master volume to full or zero, while reduced motion
 * goes through holdStill() to the components that move the listed objects.
 */
#include "scene/RoomSettings.h"

#include "data/PlayerSettings.h"
#include "data/PreferenceKeys.h"
#include "platform/audio/AudioOutput.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/timeline/TimelinePlayer.h"
#include "scene/CloudController.h"
#include "scene/Comic.h"
#include "scene/LookAtController.h"
#include "scene/Pathfinder.h"
#include "scene/padloController.h"

const engine::FieldTable& RoomSettings::fields() {
    static const engine::FieldTable table =
        engine::FieldTable::of<RoomSettings>().add("movers", &RoomSettings::movers);
    return table;
}

void RoomSettings::update() {
    const engine::Preferences& prefs = engine().prefs();
    const bool sound = PlayerSettings::on(prefs, PreferenceKeys::kSound);
    if (soundOn_ != sound) {
        soundOn_ = sound;
        engine().service<engine::AudioOutput>().setMasterVolume(sound ? 1.0f : 0.0f);
    }
    const bool still = PlayerSettings::on(prefs, PreferenceKeys::kReducedMotion);
    if (still_ != still) {
        // Recorded before the loop, so the movers are visited once per change; an object added to
        // the list later is untouched until the switch next flips.
        still_ = still;
        for (const auto& mover : movers) {
            if (mover) {
                holdStill(*mover, still);
            }
        }
    }
}

void RoomSettings::holdStill(engine::Object& mover, bool still) {
    const auto hold = [still](engine::Component* c) {
        if (c) {
            // Leaving reduced motion enables each component found, whatever its state was before
            // the hold.
            c->setEnabled(!still);
        }
    };
    hold(mover.getComponent<Pathfinder>());
    hold(mover.getComponent<Comic>());
    hold(mover.getComponent<LookAtController>());
    hold(mover.getComponent<padloController>());
    hold(mover.getComponent<CloudController>());
    hold(mover.getComponent<engine::TimelinePlayer>());
}
