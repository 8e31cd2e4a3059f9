#include "platform/core/Scheduler.h"

#include <algorithm>

namespace engine {

namespace {
// Game time is a sum of frame times; without a little slack a wait of exactly two 0.02 s frames
// could miss its frame by a rounding error.
constexpr double kSlack = 1e-6;
}  // namespace

Sequence& Scheduler::start(const Component& owner, double now, long frame, bool ownerLive) {
    sequences_.push_back(std::unique_ptr<Sequence>(new Sequence(&owner, now, frame)));
    // A component that is switched off or on its way out runs nothing: the steps are kept only so
    // that the caller can still chain them.
    sequences_.back()->cancelled_ = !ownerLive;
    return *sequences_.back();
}

void Scheduler::cancel(const Component& owner) {
    for (auto& s : sequences_) {
        if (s->owner_ == &owner) {
            s->cancelled_ = true;
        }
    }
}

void Scheduler::resume(double now, long frame) {
    // A step may start or cancel sequences; those started now wait for a later frame.
    const std::size_t count = sequences_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Sequence* s = sequences_[i].get();
        if (s->finished() || s->anchorFrame_ >= frame) {
            continue;
        }
        const Sequence::Step& step = s->steps_[s->next_];
        if (now + kSlack < s->anchor_ + step.wait) {
            continue;
        }
        ++s->next_;
        s->anchor_ = now;
        s->anchorFrame_ = frame;
        auto action = step.action;  // the step may cancel this sequence and so end it
        action();
    }
    std::erase_if(sequences_, [](const auto& s) { return s->finished(); });
}

std::size_t Scheduler::pendingFor(const Component& owner) const {
    return static_cast<std::size_t>(std::count_if(sequences_.begin(), sequences_.end(), [&](const auto& s) {
        return s->owner_ == &owner && !s->finished();
    }));
}

}  // namespace engine
