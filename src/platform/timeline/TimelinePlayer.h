#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/timeline/Timeline.h"
#include "platform/timeline/TimelinePlayback.h"

namespace engine {

// Plays the timeline it holds on the objects around its own object, advancing in the animate step.
// At the end of a held (not looping) timeline it keeps the final state and stops.
class TimelinePlayer : public Component {
    ENGINE_COMPONENT(TimelinePlayer)
  public:
    static const FieldTable& fields();
    void start() override;
    void animate() override;
    void onDisable() override;

    // Holds `timeline` and plays it from 0.
    void play(std::shared_ptr<Timeline> timeline);
    // Plays the held timeline from 0.
    void play();
    void stop();
    std::shared_ptr<Timeline> timeline() const { return playback_.timeline(); }
    // Holding another timeline stops the one that plays.
    void setTimeline(std::shared_ptr<Timeline> timeline) { playback_.setTimeline(std::move(timeline)); }
    double time() const { return playback_.time(); }
    bool isPlaying() const { return playback_.playing(); }

    bool playOnAwake = true;  // play the held timeline at the start step

  private:
    TimelinePlayback playback_;
    // Played or stopped by someone before the start step: their call wins over play-on-awake, which
    // would otherwise restart or undo it.
    bool commanded_ = false;
};

}  // namespace engine
