#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "platform/timeline/Timeline.h"

namespace engine {

class Object;

// Plays one timeline on the objects around a root object; the timeline player and the animator each
// own one. Its time is the game time since play began, so a timeline started during a frame stands at
// 0 in that frame's animate step, as a timed sequence started then would.
class TimelinePlayback {
  public:
    TimelinePlayback();
    ~TimelinePlayback();
    TimelinePlayback(const TimelinePlayback&) = delete;
    TimelinePlayback& operator=(const TimelinePlayback&) = delete;

    // Holding another timeline stops the one that plays.
    void setTimeline(std::shared_ptr<Timeline> timeline);
    const std::shared_ptr<Timeline>& timeline() const { return timeline_; }

    // Plays the held timeline from 0, with its targets looked up now below `root`. A target that is
    // missing is logged (once for each player and track) and its track skipped for this play.
    void play(Object& root);
    // Halts where it is; what the tracks set stays as it is.
    void stop();
    // Applies the tracks at the current time and fires the signals passed since the last call.
    void advance();

    bool playing() const { return playing_; }
    double time() const { return time_; }

  private:
    struct Binding;

    std::shared_ptr<Binding> bind(Object& root);
    void bindKeys(Binding& binding, const Timeline::Keys& track);
    void bindSignal(Binding& binding, const Timeline::Signal& signal);
    // Each returns false when a call it made replayed or stopped this playback, which ends the step.
    bool applyTracks(Binding& binding, double t, bool atEnd);
    bool fireSignals(const Binding& binding, double upTo);
    void warnOnce(const Timeline& timeline, const Object& root, const std::string& place,
                  const std::string& problem);

    std::shared_ptr<Timeline> timeline_;
    std::shared_ptr<Binding> binding_;
    std::set<std::pair<const Timeline*, std::string>> warned_;
    std::uint64_t generation_ = 0;  // changes at every play and stop
    double startedAt_ = 0.0;
    double time_ = 0.0;
    long long pass_ = 0;  // loops completed
    std::size_t nextSignal_ = 0;
    bool playing_ = false;
};

}  // namespace engine
