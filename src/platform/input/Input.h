#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/input/Touch.h"

namespace engine {

// The touches of the current frame, as the backend reported them. The window backend feeds SDL's
// finger and mouse events; the headless console feeds synthetic drags.
class Input {
  public:
    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }

    // The backend sets the touches before each frame; they stay until the next frame's call.
    void setTouches(std::vector<Touch> touches) { touches_ = std::move(touches); }

    // What a mouse has that no touch does, for views that a person moves around (a preview's orbit):
    // the wheel's turn this frame (positive away from the player) and the movement with the right
    // button held, in pixels, +y up. Both are 0 on a touch screen and headless.
    float wheel() const { return wheel_; }
    glm::vec2 secondaryDrag() const { return secondaryDrag_; }
    void setMouseExtras(float wheel, glm::vec2 secondaryDrag) {
        wheel_ = wheel;
        secondaryDrag_ = secondaryDrag;
    }

    // Screen size in pixels, which the UI scales to and touches are measured in.
    glm::vec2 screenSize() const { return screenSize_; }
    void setScreenSize(glm::vec2 size) { screenSize_ = size; }
    // Screen pixels per CSS pixel (per point on a desktop): 1 headless, where the size is given in
    // CSS pixels, 2 or 3 on a phone's sharp screen. It tells the UI how large a finger is in pixels.
    float pixelsPerPoint() const { return pixelsPerPoint_; }
    void setPixelsPerPoint(float ratio) { pixelsPerPoint_ = ratio > 0.0f ? ratio : 1.0f; }

  private:
    std::vector<Touch> touches_;
    float wheel_ = 0.0f;
    glm::vec2 secondaryDrag_{0.0f};
    glm::vec2 screenSize_{2732.0f, 2048.0f};
    float pixelsPerPoint_ = 1.0f;
};

}  // namespace engine
