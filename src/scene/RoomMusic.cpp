/*
 * Each frame makes the music source play or stop to match the stored music switch, then moves the
 * music bus volume toward a target. Duck() only sets a timer; update() runs it down and picks the
 * ducked or full level from it. Without a source, update() returns early and the timer and volume
 * stand still.
 */
#include "scene/RoomMusic.h"

#include <algorithm>

#include "data/PlayerSettings.h"
#include "data/PreferenceKeys.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"

const engine::FieldTable& RoomMusic::fields() {
    static const engine::FieldTable table = engine::FieldTable::of<RoomMusic>()
                                                .ref("source", &RoomMusic::source, engine::Required::yes)
                                                .add("duckedLevel", &RoomMusic::duckedLevel)
                                                .add("duckTime", &RoomMusic::duckTime, engine::Unit::seconds)
                                                .add("fadeSpeed", &RoomMusic::fadeSpeed)
                                                .op("Duck", &RoomMusic::Duck);
    return table;
}

void RoomMusic::Duck() {
    // A call during a duck restarts the full time instead of adding to it.
    duckLeft_ = duckTime;
}

void RoomMusic::update() {
    engine::AudioSource* music = source.get();
    if (!music) {
        return;
    }
    // The switch is read every frame, so the music follows it from any place it is changed.
    const bool on = PlayerSettings::on(engine().prefs(), PreferenceKeys::kMusic);
    if (on && !music->isPlaying()) {
        music->play();
    } else if (!on && music->isPlaying()) {
        music->stop();
    }

    const float dt = engine().time().deltaTime;
    duckLeft_ = std::max(duckLeft_ - dt, 0.0f);
    const float target = duckLeft_ > 0.0f ? duckedLevel : 1.0f;
    const float step = fadeSpeed * dt;
    // The min and max stop the fade exactly on the target. At the default 1.5 per second, falling
    // from 1.0 to 0.25 takes half a second, which counts against the duck time.
    level_ = level_ < target ? std::min(level_ + step, target) : std::max(level_ - step, target);
    engine().service<engine::AudioOutput>().setBusVolume(engine::AudioBus::music, level_);
}
