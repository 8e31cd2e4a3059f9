/*
 * Consecutive waits add up until then() stores their sum with its action and starts again from
 * zero.
 */
#include "platform/core/Sequence.h"

namespace engine {

Sequence& Sequence::wait(float seconds) {
    pendingWait_ += seconds;
    return *this;
}

Sequence& Sequence::then(std::function<void()> action) {
    steps_.push_back({pendingWait_, std::move(action)});
    pendingWait_ = 0.0;
    return *this;
}

}  // namespace engine
