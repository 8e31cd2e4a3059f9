#pragma once

#include <memory>
#include <vector>

#include "platform/core/Sequence.h"

namespace engine {

// Runs the timed sequences of all components, in the order they were started, once per frame.
class Scheduler {
  public:
    Sequence& start(const Component& owner, double now, long frame, bool ownerLive);
    void cancel(const Component& owner);
    // Runs every step whose wait has run out by `now`; at most one step per sequence and frame.
    void resume(double now, long frame);
    std::size_t pendingFor(const Component& owner) const;

  private:
    std::vector<std::unique_ptr<Sequence>> sequences_;
};

}  // namespace engine
