#pragma once

#include <map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Ref.h"
#include "platform/input/Touch.h"

namespace engine {

class Button;
class Engine;
class ScrollView;

// Hands each finger to the UI or to the game, and turns the UI's fingers into clicks and scrolling. A
// finger that comes down on the UI stays the UI's until it lifts, and one that comes down on the 3D
// scene stays the game's, so a swipe that crosses a panel neither turns the ring nor clicks a button.
//
// A click is a finger that comes down on a button and lifts on it again; moving off and back on in
// between is allowed. A finger that moves more than kDragThreshold pixels in a scroll view that drags
// scrolls it instead, and clicks nothing.
class UiInput {
  public:
    static constexpr float kDragThreshold = 10.0f;

    explicit UiInput(Engine& engine) : engine_(engine) {}

    // Takes the backend's touches of this frame, before the frame runs; returns the ones for the game.
    std::vector<Touch> route(const std::vector<Touch>& touches);

    // A finger that came down on the button is over it now, and not scrolling.
    bool holds(const Button& button) const;

  private:
    struct Finger {
        Ref<Button> button;
        Ref<ScrollView> scroll;
        glm::vec2 start{0.0f};
        bool over = true;
        bool dragging = false;
    };

    // False when the finger came down outside the UI.
    bool began(const Touch& touch);
    void moved(Finger& finger, const Touch& touch);
    void lifted(const Finger& finger, const Touch& touch);
    void scroll(const Finger& finger, float up);

    Engine& engine_;
    std::map<int, Finger> fingers_;
};

}  // namespace engine
