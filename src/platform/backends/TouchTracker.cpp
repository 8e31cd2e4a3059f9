/*
 * Keeps a record per finger that events update and frame() reads once per frame. Several moves
 * between two frames merge into one, since only the latest position is kept and the delta is taken
 * from the last reported one. A record is removed only by frame(), after its end or cancellation
 * has been reported.
 */
#include "platform/backends/TouchTracker.h"

namespace engine {

void TouchTracker::down(int finger, glm::vec2 position) {
    // A finger that comes down again without having lifted lost its lift somewhere: it starts afresh.
    Finger f;
    f.position = position;
    f.reported = position;
    fingers_[finger] = f;
}

void TouchTracker::move(int finger, glm::vec2 position) {
    auto it = fingers_.find(finger);
    // After a lift the position stays where the finger left the screen until the end is reported.
    if (it == fingers_.end() || it->second.lifted) {
        return;
    }
    it->second.position = position;
}

void TouchTracker::up(int finger, glm::vec2 position) {
    auto it = fingers_.find(finger);
    if (it == fingers_.end()) {
        return;
    }
    it->second.position = position;
    it->second.lifted = true;
}

void TouchTracker::cancelAll() {
    for (auto& [id, finger] : fingers_) {
        finger.cancelled = true;
    }
}

std::vector<Touch> TouchTracker::frame() {
    std::vector<Touch> touches;
    for (auto it = fingers_.begin(); it != fingers_.end();) {
        Finger& f = it->second;
        Touch touch;
        touch.fingerId = it->first;
        if (!f.begunReported) {
            f.begunReported = true;
            touch.phase = TouchPhase::Began;
            // Begins where the finger came down, even if it has moved since. Down at x 10 and
            // moved to 30 before the frame, it begins at 10 and reports a delta of 20 in the next
            // frame.
            touch.position = f.reported;
            touches.push_back(touch);
            ++it;
            continue;
        }
        touch.position = f.position;
        touch.deltaPosition = f.position - f.reported;
        f.reported = f.position;
        if (f.cancelled || f.lifted) {
            // Cancelling wins over a lift, so a press interrupted by lost focus does not count as
            // completed.
            touch.phase = f.cancelled ? TouchPhase::Canceled : TouchPhase::Ended;
            touches.push_back(touch);
            it = fingers_.erase(it);
            continue;
        }
        touch.phase = touch.deltaPosition == glm::vec2(0.0f) ? TouchPhase::Stationary : TouchPhase::Moved;
        touches.push_back(touch);
        ++it;
    }
    return touches;
}

}  // namespace engine
