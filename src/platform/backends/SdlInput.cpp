/*
 * Gathers SDL's mouse, finger and key events between frames and hands them to the engine once a
 * frame. handle() updates the pointers, the keys and two running sums (wheel and right-button
 * drag), and beginFrame() turns these into touches and clears the sums. Positions are converted as
 * each event arrives, so setViewSize() must have given the current size by then.
 */
#include "platform/backends/SdlInput.h"

#include <SDL.h>

#include "platform/core/Engine.h"
#include "platform/ui/UiInput.h"

namespace engine {

// Held to at least 1 each way, so that a window of no size does not make the scale divide by zero.
void SdlInput::setViewSize(glm::ivec2 points, glm::ivec2 pixels) {
    points_ = glm::max(glm::vec2(points), glm::vec2(1.0f));
    pixels_ = glm::max(glm::vec2(pixels), glm::vec2(1.0f));
}

// With 800x600 points and 1600x1200 pixels, the point (100, 150) becomes (200, 900).
glm::vec2 SdlInput::fromPoints(int x, int y) const {
    // SDL counts from the top left in points; touches count from the bottom left in pixels.
    const glm::vec2 scale = pixels_ / points_;
    return {static_cast<float>(x) * scale.x, (points_.y - static_cast<float>(y)) * scale.y};
}

// SDL gives fingers as 0 to 1 from the top left: (0.25, 0.25) in 1600x1200 pixels becomes (400,
// 900).
glm::vec2 SdlInput::fromNormalised(float x, float y) const {
    return {x * pixels_.x, (1.0f - y) * pixels_.y};
}

// Gives the number already held by this finger, or the next unused one. Numbers start at 1, past
// the mouse's 0, and are not handed out again.
int SdlInput::fingerFor(std::int64_t device, std::int64_t finger) {
    auto [it, added] = fingerIds_.try_emplace({device, finger}, nextFinger_);
    if (added) {
        ++nextFinger_;
    }
    return it->second;
}

void SdlInput::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) {
                return;
            }
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                pointers_.down(kMouseFinger, fromPoints(event.button.x, event.button.y));
            } else {
                pointers_.up(kMouseFinger, fromPoints(event.button.x, event.button.y));
            }
            return;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID) {
                pointers_.move(kMouseFinger, fromPoints(event.motion.x, event.motion.y));
                if (event.motion.state & SDL_BUTTON_RMASK) {
                    const glm::vec2 scale = pixels_ / points_;
                    // Summed, as several motions may come within a frame. SDL's y grows downwards,
                    // so it is negated: a step of (5, 3) points at scale 2 adds (10, -6).
                    secondaryDrag_ += glm::vec2(static_cast<float>(event.motion.xrel) * scale.x,
                                                -static_cast<float>(event.motion.yrel) * scale.y);
                }
            }
            return;
        case SDL_MOUSEWHEEL:
            if (event.wheel.which != SDL_TOUCH_MOUSEID) {
                // SDL reverses the sign of a flipped wheel; negating it gives both kinds the same
                // meaning, so a flipped -1 adds 1.
                wheel_ += static_cast<float>(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y
                                                                                             : event.wheel.y);
            }
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) {
                return;
            }
            const int id = fingerFor(event.tfinger.touchId, event.tfinger.fingerId);
            const glm::vec2 at = fromNormalised(event.tfinger.x, event.tfinger.y);
            if (event.type == SDL_FINGERDOWN) {
                pointers_.down(id, at);
            } else if (event.type == SDL_FINGERMOTION) {
                pointers_.move(id, at);
            } else {
                pointers_.up(id, at);
                // Forgotten only after the up is sent under its number; the same SDL finger
                // pressed again counts as a new one.
                fingerIds_.erase({event.tfinger.touchId, event.tfinger.fingerId});
            }
            return;
        }
        case SDL_KEYDOWN:
            // The system's own key repeat is dropped, so one press reaches the bindings once.
            if (!event.key.repeat) {
                keys_.pressed(engine_, SDL_GetKeyName(event.key.keysym.sym));
            }
            return;
        case SDL_KEYUP:
            keys_.released(SDL_GetKeyName(event.key.keysym.sym));
            return;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Releases that happen while another window has the focus may not arrive here,
                // which would leave a finger or key held.
                pointers_.cancelAll();
                keys_.releaseAll();
            }
            return;
        default:
            return;
    }
}

void SdlInput::beginFrame(float deltaTime) {
    std::vector<Touch> game = engine_.service<UiInput>().route(pointers_.frame());
    // Added after the routing, so the UI does not get to take the fingers that keys move.
    for (const Touch& touch : keys_.frame(engine_, deltaTime, pixels_)) {
        game.push_back(touch);
    }
    engine_.input().setTouches(std::move(game));
    engine_.input().setMouseExtras(wheel_, secondaryDrag_);
    // Cleared once handed over, so that each movement counts in one frame only.
    wheel_ = 0.0f;
    secondaryDrag_ = glm::vec2(0.0f);
}

}  // namespace engine
