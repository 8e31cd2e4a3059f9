#pragma once

#include <map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/input/Touch.h"

namespace engine {

// Turns pointer events as they come (down, move, up, any number between two frames) into the touches
// of one frame, as the game reads them: a phase each, and the movement since the previous frame.
//
// Every finger is reported as having begun for one whole frame before anything else happens to it,
// and a finger that lifts in the frame it came down ends in the next one, so a quick tap is never
// lost between two frames and the UI always sees it come down before it lifts.
class TouchTracker {
  public:
    void down(int finger, glm::vec2 position);
    // Ignored for a finger that is not down.
    void move(int finger, glm::vec2 position);
    void up(int finger, glm::vec2 position);
    // Every finger down is cancelled in the next frame (the window lost the pointer).
    void cancelAll();

    // The touches of the frame that starts now, by finger number.
    std::vector<Touch> frame();
    bool empty() const { return fingers_.empty(); }

  private:
    struct Finger {
        glm::vec2 position{0.0f};  // the latest event's
        glm::vec2 reported{0.0f};  // where the last frame saw it
        bool begunReported = false;
        bool lifted = false;
        bool cancelled = false;
    };

    std::map<int, Finger> fingers_;
};

}  // namespace engine
