#include "platform/timeline/TimelinePlayer.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"

namespace engine {

const FieldTable& TimelinePlayer::fields() {
    static const FieldTable table =
        FieldTable::of<TimelinePlayer>()
            .property(
                "playableAsset", [](const TimelinePlayer& p) { return p.timeline(); },
                [](TimelinePlayer& p, const std::shared_ptr<Timeline>& t) { p.setTimeline(t); })
            .add("playOnAwake", &TimelinePlayer::playOnAwake)
            .computed("time", [](const TimelinePlayer& p) { return static_cast<float>(p.time()); })
            .computed(
                "state",
                [](const TimelinePlayer& p) { return std::string(p.isPlaying() ? "playing" : "stopped"); })
            .op("Play", [](TimelinePlayer& p) { p.play(); })
            .op("Stop", &TimelinePlayer::stop);
    return table;
}

void TimelinePlayer::start() {
    if (playOnAwake && timeline() && !commanded_) {
        play();
    }
}

void TimelinePlayer::animate() {
    playback_.advance();
}

void TimelinePlayer::onDisable() {
    // A player switched off lets go of its objects; playing it again starts from 0. Being switched off
    // is no command: one switched off before its start step still plays on awake once switched on.
    playback_.stop();
}

void TimelinePlayer::play(std::shared_ptr<Timeline> timeline) {
    setTimeline(std::move(timeline));
    play();
}

void TimelinePlayer::play() {
    commanded_ = true;
    if (!timeline()) {
        engine().log().warning("'" + object().path() + "': TimelinePlayer has no timeline to play");
        return;
    }
    playback_.play(object());
}

void TimelinePlayer::stop() {
    commanded_ = true;
    playback_.stop();
}

}  // namespace engine
