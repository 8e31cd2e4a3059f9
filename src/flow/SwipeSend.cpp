/*
 * Adds up the movement of the fingers on the screen frame by frame and calls the controller's
 * Boxolas once a finger's travel counts as a swipe up. State is kept per fingerId in gestures_, so
 * two fingers are judged apart.
 */
#include "flow/SwipeSend.h"

#include <cmath>

#include "flow/GameController.h"
#include "platform/core/Engine.h"
#include "platform/input/Touch.h"

const engine::FieldTable& SwipeSend::fields() {
    static const engine::FieldTable table = engine::FieldTable::of<SwipeSend>()
                                                .add("gameController", &SwipeSend::gameController)
                                                .add("threshold", &SwipeSend::threshold)
                                                .add("sends", &SwipeSend::sends);
    return table;
}

void SwipeSend::update() {
    const std::vector<engine::Touch>& touches = engine().input().touches();
    // Fingers that have left the screen end their gesture, so the next touch starts afresh.
    std::erase_if(gestures_, [&touches](const auto& entry) {
        for (const engine::Touch& t : touches) {
            if (t.fingerId == entry.first) {
                return false;
            }
        }
        return true;
    });
    for (const engine::Touch& t : touches) {
        if (t.phase == engine::TouchPhase::Began) {
            // A reused finger id starts from zero here, and the movement of this first frame is
            // not counted.
            gestures_[t.fingerId] = Gesture{};
            continue;
        }
        Gesture& g = gestures_[t.fingerId];
        if (t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled) {
            gestures_.erase(t.fingerId);
            continue;
        }
        // Screen y grows upward, so an upward swipe has a positive movement.
        g.up += t.deltaPosition.y;
        g.sideways += std::fabs(t.deltaPosition.x);
        // With threshold 120, 130 up and 90 sideways fires; 130 up and 140 sideways does not yet,
        // but may later. Moving down lowers g.up, while sideways only grows.
        if (!g.fired && g.up >= threshold && g.up > g.sideways) {
            // Set before the controller is looked up, so the gesture is spent even without one.
            g.fired = true;
            if (GameController* controller = gameController.get()) {
                ++sends;
                controller->Boxolas();
            }
        }
    }
}
