#include "platform/timeline/TimelinePlayer.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"

namespace engine {

void TimelinePlayer::describe(Fields& fields) {
    fields.property<std::shared_ptr<Timeline>>(
        "playableAsset", [this] { return timeline(); },
        [this](const std::shared_ptr<Timeline>& t) { setTimeline(t); });
    fields.add("playOnAwake", playOnAwake);
    fields.computed<float>("time", [this] { return static_cast<float>(time()); });
    fields.computed<std::string>("state",
                                 [this] { return std::string(isPlaying() ? "playing" : "stopped"); });
    fields.op("Play", [this] { play(); });
    fields.op("Stop", [this] { stop(); });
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
