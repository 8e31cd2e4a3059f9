/*
 * Reads a JSON object of key names into bindings, then turns key events into component calls,
 * button taps or a moving touch. fromJson() fills bindings_ and nothing alters the map afterwards,
 * so each key in held_ has an entry there; heldDrag() and frame() dereference their look-ups
 * without a check because of that. pressed() acts at once and puts only repeating and dragging
 * keys into held_, and released() merely takes them out. frame() then counts the repeats down and
 * moves the finger, so the touch of a released drag key ends in the next frame() call.
 */
#include "platform/backends/KeyBindings.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/storage/Resources.h"
#include "platform/ui/UiPointer.h"

namespace engine {

namespace {

constexpr const char* kKinds = "\"drag\", \"press\", or \"component\" and \"operation\"";

// A held key repeats no faster than this, so that a slip of the file cannot flood the frame.
constexpr float kFastestRepeat = 0.05f;

// One bad entry refuses the whole list. The authored order is kept, since press() tries the paths
// in that order.
std::optional<std::vector<std::string>> readPaths(const Json& value, std::string& error) {
    if (!value.is_array() || value.empty()) {
        error = "\"press\" must be a list of object paths";
        return std::nullopt;
    }
    std::vector<std::string> paths;
    for (const Json& path : value) {
        if (!path.is_string() || path.get<std::string>().empty()) {
            error = "\"press\" must be a list of object paths";
            return std::nullopt;
        }
        paths.push_back(path.get<std::string>());
    }
    return paths;
}

// Messages are worded to follow the quoted key name that fromJson() puts in front of them.
std::optional<KeyBindings::Binding> readBinding(const Json& j, std::string& error) {
    if (!j.is_object()) {
        error = std::string("expected an object with ") + kKinds;
        return std::nullopt;
    }
    KeyBindings::Binding b;
    const bool drags = j.contains("drag");
    const bool presses = j.contains("press");
    // Either half counts as a call here, so that a lone "component" gets the more exact message
    // further down instead of "needs" and the list of kinds.
    const bool calls = j.contains("component") || j.contains("operation");
    // With "drag" and "press" together this is 2 and refused; with only "argument" or "repeat" it
    // is 0 and refused too. pressed() relies on there being exactly one kind.
    const int kinds = int{drags} + int{presses} + int{calls};
    if (kinds != 1) {
        error = (kinds == 0 ? "needs " : "must have only one of ") + std::string(kKinds);
        return std::nullopt;
    }
    for (const auto& [name, value] : j.items()) {
        if (name == "drag") {
            if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) {
                error = "\"drag\" must be [x, y] in pixels per second";
                return std::nullopt;
            }
            b.drag = {value[0].get<float>(), value[1].get<float>()};
        } else if (name == "press") {
            std::optional<std::vector<std::string>> paths = readPaths(value, error);
            if (!paths) {
                return std::nullopt;
            }
            b.press = std::move(*paths);
        } else if (name == "repeat") {
            if (!value.is_number() || value.get<float>() < kFastestRepeat) {
                error = "\"repeat\" must be a number of seconds, at least " + std::to_string(kFastestRepeat);
                return std::nullopt;
            }
            b.repeat = value.get<float>();
        } else if (name == "component" || name == "operation" || name == "argument") {
            if (!value.is_string() || value.get<std::string>().empty()) {
                error = "\"" + name + "\" must be a text that is not empty";
                return std::nullopt;
            }
            const std::string text = value.get<std::string>();
            if (name == "component") {
                b.component = text;
            } else if (name == "operation") {
                b.operation = text;
            } else {
                b.argument = text;
            }
        } else {
            // An unknown key is an error and not skipped, so a misspelt "repaet" is reported
            // instead of quietly giving a key that does not repeat.
            error = "has an unknown key \"" + name + "\"";
            return std::nullopt;
        }
    }
    // An empty string here means the name was absent, as empty texts were refused in the loop.
    if (calls && (b.component.empty() || b.operation.empty())) {
        error = "needs both \"component\" and \"operation\"";
        return std::nullopt;
    }
    // Checked after the loop because the members may come in any order. "repeat" is looked up in
    // the JSON, since b.repeat is 0 when it was not given.
    if (!calls && (b.argument || j.contains("repeat"))) {
        error = std::string("\"") + (b.argument ? "argument" : "repeat") + "\" goes with an operation";
        return std::nullopt;
    }
    return b;
}

}  // namespace

std::string KeyBindings::normalised(std::string_view key) {
    std::string out(key);
    for (char& c : out) {
        // The cast keeps bytes above 127 from reaching tolower as negative values, which is
        // undefined behaviour.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

// All or nothing: the first problem discards the bindings read so far.
std::optional<KeyBindings> KeyBindings::fromJson(const Json& json,
                                                 const std::function<bool(std::string_view)>& isKey,
                                                 std::string& error) {
    if (!json.is_object()) {
        error = "expected an object of key names";
        return std::nullopt;
    }
    KeyBindings keys;
    for (const auto& [name, value] : json.items()) {
        if (!isKey(name)) {
            error = "\"" + name + "\" is not a key name";
            return std::nullopt;
        }
        std::optional<Binding> binding = readBinding(value, error);
        if (!binding) {
            error = "\"" + name + "\" " + error;
            return std::nullopt;
        }
        // Names are compared in lower case, so "Left" and "left" in one file collide here even
        // though JSON sees two different keys.
        if (!keys.bindings_.emplace(normalised(name), *binding).second) {
            error = "\"" + name + "\" is bound twice";
            return std::nullopt;
        }
    }
    return keys;
}

KeyBindings KeyBindings::load(Engine& engine, const std::string& path,
                              const std::function<bool(std::string_view)>& isKey) {
    const std::shared_ptr<const Json> json = engine.resources().loadJson(path);
    if (!json) {
        engine.log().warning("keyboard: no key bindings, as " + path + " cannot be read");
        return {};
    }
    std::string error;
    std::optional<KeyBindings> keys = fromJson(*json, isKey, error);
    if (!keys) {
        engine.log().error(path + ": " + error + "; the keyboard does nothing");
        return {};
    }
    return *keys;
}

bool KeyBindings::isKeyName(std::string_view name) {
    // The copy gives SDL the terminating zero that a string_view does not promise.
    return SDL_GetKeyFromName(std::string(name).c_str()) != SDLK_UNKNOWN;
}

const KeyBindings::Binding* KeyBindings::binding(std::string_view key) const {
    auto it = bindings_.find(normalised(key));
    return it == bindings_.end() ? nullptr : &it->second;
}

void KeyBindings::pressed(Engine& engine, std::string_view key) {
    const Binding* b = binding(key);
    if (!b) {
        return;
    }
    if (!b->operation.empty()) {
        call(engine, key, *b);
        if (b->repeat > 0.0f) {
            // The first call was just made, so the next is due a full interval later.
            held_[normalised(key)] = b->repeat;
        }
    } else if (!b->press.empty()) {
        press(engine, key, *b);
    } else {
        // A drag key has no countdown; its presence in held_ is what counts, and frame() passes
        // over it when looking for repeats.
        held_[normalised(key)] = 0.0f;
    }
}

void KeyBindings::call(Engine& engine, std::string_view key, const Binding& b) {
    const std::string where = "key " + std::string(key) + ": ";
    Component* component = engine.findComponent(b.component);
    if (!component) {
        engine.log().warning(where + "no active " + b.component + " in the scene");
        return;
    }
    const FieldTable::Operation* op = component->fieldTable().operation(b.operation);
    if (!op) {
        engine.log().error(where + b.component + " has no operation " + b.operation);
        return;
    }
    // Compared both ways: a missing argument and a superfluous one are both refused before the
    // call.
    if (op->takesArgument != b.argument.has_value()) {
        engine.log().error(where + b.operation +
                           (op->takesArgument ? " needs an argument" : " takes no argument"));
        return;
    }
    // An argument the operation rejects costs this one call and a log line; the exception does not
    // reach the frame loop.
    try {
        op->call(*component, b.argument.value_or(std::string()));
    } catch (const FieldError& e) {
        engine.log().error(where + b.operation + ": " + e.what());
    }
}

void KeyBindings::press(Engine& engine, std::string_view key, const Binding& b) {
    bool found = false;
    for (const std::string& path : b.press) {
        Object* button = engine.findByPath(path);
        found = found || button;
        // An empty result means the tap was taken, which ends the search so that one key press
        // taps at most one button.
        if (button && UiPointer::press(*button).empty()) {
            return;
        }
    }
    if (!found) {
        engine.log().warning("key " + std::string(key) + ": none of its buttons is in the scene");
    }
}

void KeyBindings::released(std::string_view key) {
    if (auto it = held_.find(normalised(key)); it != held_.end()) {
        held_.erase(it);
    }
}

// Opposite keys cancel: [-900, 0] and [900, 0] held together give zero, which moveFinger() treats
// as no drag and lifts the finger.
glm::vec2 KeyBindings::heldDrag() const {
    glm::vec2 sum(0.0f);
    for (const auto& [key, due] : held_) {
        sum += bindings_.find(key)->second.drag;
    }
    return sum;
}

std::vector<Touch> KeyBindings::frame(Engine& engine, float deltaTime, glm::vec2 screen) {
    // The operations may release keys of their own; repeats run over a snapshot of what is due.
    std::vector<std::string> due;
    for (auto& [key, left] : held_) {
        const Binding& b = bindings_.find(key)->second;
        if (b.repeat <= 0.0f) {
            continue;
        }
        // With a repeat of 0.3 and 0.01 left, a frame of 0.02 gives -0.01, so the key is due and
        // 0.29 remains: the overshoot is carried over and the pace does not drift.
        left -= deltaTime;
        if (left <= 0.0f) {
            // One call a frame at most: a long frame does not fire a burst of turns.
            left = std::max(left + b.repeat, 0.0f);
            due.push_back(key);
        }
    }
    // Looks in bindings_ and not held_, as an earlier call in this loop may have taken the key out
    // of held_.
    for (const std::string& key : due) {
        call(engine, key, bindings_.find(key)->second);
    }
    moveFinger(deltaTime, screen);
    return finger_.frame();
}

// The finger goes down without moving and travels from the next frame on. On an 800 by 600 screen
// it starts at (400, 300); a drag of [-900, 0] over a frame of 1/60 second then takes it to (385,
// 300). The position is not clamped, so a long hold carries it past the edge, and the next drag
// starts from the middle again.
void KeyBindings::moveFinger(float deltaTime, glm::vec2 screen) {
    const glm::vec2 drag = heldDrag();
    if (drag != glm::vec2(0.0f)) {
        if (!fingerDown_) {
            fingerDown_ = true;
            fingerAt_ = screen * 0.5f;
            finger_.down(kKeyFinger, fingerAt_);
        } else {
            fingerAt_ += drag * deltaTime;
            finger_.move(kKeyFinger, fingerAt_);
        }
    } else if (fingerDown_) {
        fingerDown_ = false;
        finger_.up(kKeyFinger, fingerAt_);
    }
}

}  // namespace engine
