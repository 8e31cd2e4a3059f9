#pragma once

#include <functional>
#include <vector>

namespace engine {

class Component;

// A list of steps, each run after waiting a number of game seconds since the previous one:
//   startSequence().wait(0.04f).then([this] { ... }).wait(0.3f).then([this] { ... });
// A step never runs in the frame in which its wait began, even when the wait is 0.
class Sequence {
  public:
    Sequence& wait(float seconds);
    Sequence& then(std::function<void()> action);

  private:
    friend class Scheduler;

    struct Step {
        double wait;
        std::function<void()> action;
    };

    Sequence(const Component* owner, double now, long frame)
        : owner_(owner), anchor_(now), anchorFrame_(frame) {}
    bool finished() const { return cancelled_ || next_ >= steps_.size(); }

    const Component* owner_;
    std::vector<Step> steps_;
    double pendingWait_ = 0.0;
    std::size_t next_ = 0;
    double anchor_;  // when the wait of the next step began
    long anchorFrame_;
    bool cancelled_ = false;
};

}  // namespace engine
