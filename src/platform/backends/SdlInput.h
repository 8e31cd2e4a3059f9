#pragma once

#include <cstdint>
#include <map>
#include <utility>

#include <glm/glm.hpp>

#include "platform/backends/KeyBindings.h"
#include "platform/backends/TouchTracker.h"

union SDL_Event;

namespace engine {

class Engine;

// The player's hands, from SDL's events to the engine's touches. Fingers on a touch screen are
// touches; on the desktop the mouse with its left button down is one finger. SDL also makes mouse
// events out of touches and (when asked to) touches out of the mouse: those copies are dropped, so a
// tap is never counted twice. Before each frame the touches go through the UI's routing, and only
// those the UI does not take reach the game.
//
// Keys work through their bindings: an operation runs when its key goes down (and again at its pace
// while held, when it repeats), and a key bound to a drag moves a finger of its own while it is held.
class SdlInput {
  public:
    static constexpr int kMouseFinger = 0;
    static constexpr int kKeyFinger = KeyBindings::kKeyFinger;

    SdlInput(Engine& engine, KeyBindings keys) : engine_(engine), keys_(std::move(keys)) {}

    // The window's size in the desktop's points (mouse positions) and in pixels (the picture).
    void setViewSize(glm::ivec2 points, glm::ivec2 pixels);
    void handle(const SDL_Event& event);
    // Sets the engine's touches for the frame about to run, `deltaTime` seconds long.
    void beginFrame(float deltaTime);

  private:
    glm::vec2 fromPoints(int x, int y) const;
    glm::vec2 fromNormalised(float x, float y) const;
    int fingerFor(std::int64_t device, std::int64_t finger);

    Engine& engine_;
    KeyBindings keys_;
    TouchTracker pointers_;
    std::map<std::pair<std::int64_t, std::int64_t>, int> fingerIds_;
    int nextFinger_ = 1;
    float wheel_ = 0.0f;             // since the last frame
    glm::vec2 secondaryDrag_{0.0f};  // since the last frame
    glm::vec2 points_{1.0f};
    glm::vec2 pixels_{1.0f};
};

}  // namespace engine
