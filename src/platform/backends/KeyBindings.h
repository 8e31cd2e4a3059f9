#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/backends/TouchTracker.h"
#include "platform/core/Fields.h"
#include "platform/input/Touch.h"

namespace engine {

class Engine;

// What the desktop's keys do, as authored in assets/input.json. Each key, by its name as the keyboard
// layer spells it ("Left", "Space", "Escape", "A"; case does not matter), either calls an operation by
// name on the scene's single component of a kind, as a button's click action does:
//   "Space": {"component": "GameController", "operation": "Boxolas"}
//   "H":     {"component": "KnotMenuControl", "operation": "SimpleLoadJatek", "argument": "elephant"}
// and, with "repeat" (seconds), calls it again at that pace for as long as the key is held:
//   "Left":  {"component": "TouchControl", "operation": "turnSlot", "argument": "-1", "repeat": 0.3}
// or moves a finger across the screen while it is held, so that it does what a swipe does:
//   "Left":  {"drag": [-900, 0]}          (screen pixels per second, y up)
// or taps the first of some buttons (object paths) that a finger could tap now, which makes one key
// close a panel while it shows and open it otherwise:
//   "Escape": {"press": ["MenuCanvas/MenuPanel/BackButton", "MenuOpenCanvas/KnotMenuOpenButton"]}
// Bindings name game components and objects only as data, so the keyboard layer needs no game class.
class KeyBindings {
  public:
    struct Binding {
        std::string component;
        std::string operation;
        std::optional<std::string> argument;
        glm::vec2 drag{0.0f};
        std::vector<std::string> press;
        float repeat = 0.0f;  // seconds between calls while held; 0 calls once per press
    };

    static constexpr int kKeyFinger = -1;               // the finger that the drag keys move
    static constexpr const char* kFile = "input.json";  // the shipped bindings, under assets/

    // Reads the bindings; `isKey` tells whether the keyboard layer knows a key name. nullopt, with the
    // key and the problem in `error`, for anything it cannot read.
    static std::optional<KeyBindings> fromJson(const Json& json,
                                               const std::function<bool(std::string_view)>& isKey,
                                               std::string& error);
    // The bindings at an authored path; none, logged, when the file is missing or wrong, so a broken
    // file costs the keyboard and nothing else.
    static KeyBindings load(Engine& engine, const std::string& path,
                            const std::function<bool(std::string_view)>& isKey);

    // Whether the keyboard layer knows a key by this name (SDL's names, whatever their case).
    static bool isKeyName(std::string_view name);

    // A key went down (not a repeat): its operation runs, or its button is tapped, now. Problems are
    // logged: a scene without such a component, an operation it lacks, an argument it refuses, none of
    // the buttons in the scene. Buttons that are there but cannot be tapped now are passed over quietly,
    // as a finger would find nothing to tap.
    void pressed(Engine& engine, std::string_view key);
    void released(std::string_view key);
    // Let go of every key (the window lost the keyboard).
    void releaseAll() { held_.clear(); }

    // Runs before each frame of `deltaTime` seconds: calls the held keys' operations that are due
    // again, and returns the touches of the drag keys' finger, which starts in the middle of a screen
    // of `screen` pixels. That finger goes to the game, never to the UI: a key means the ring, not a
    // button that happens to lie under the middle of the screen.
    std::vector<Touch> frame(Engine& engine, float deltaTime, glm::vec2 screen);

    // The drags of the keys held, added up.
    glm::vec2 heldDrag() const;

    const Binding* binding(std::string_view key) const;

  private:
    static std::string normalised(std::string_view key);
    static void call(Engine& engine, std::string_view key, const Binding& binding);
    static void press(Engine& engine, std::string_view key, const Binding& binding);

    void moveFinger(float deltaTime, glm::vec2 screen);

    std::map<std::string, Binding, std::less<>> bindings_;  // by lower-case name
    // Keys held that drag or repeat, by lower-case name, with the seconds left until a repeat is due.
    std::map<std::string, float, std::less<>> held_;
    TouchTracker finger_;
    bool fingerDown_ = false;
    glm::vec2 fingerAt_{0.0f};
};

}  // namespace engine
