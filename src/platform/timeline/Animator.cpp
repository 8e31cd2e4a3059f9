/*
 * Loads and saves an animator's flags and states as JSON, and picks which state's timeline plays.
 * Flags are only stored by setBool; the choice is made in animate, which tests the states in
 * order, hands a newly chosen state's timeline to playback_ and then advances it. current_
 * remembers the index of the entered state, so a state that goes on holding is not started again
 * each frame. Conditions and parameters share the AnimatorFlag type: one gives the wanted value,
 * the other the present one.
 */
#include "platform/timeline/Animator.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"

namespace engine {

namespace {

// For both the const and the changing look-up.
template <class Flags>
auto* findFlag(Flags& flags, const std::string& name) {
    const auto it =
        std::find_if(flags.begin(), flags.end(), [&name](const AnimatorFlag& f) { return f.name == name; });
    // The pointer leads into the vector itself, so it is good only until flags are added or
    // removed.
    return it != flags.end() ? &*it : nullptr;
}

}  // namespace

void FieldCodec<AnimatorFlag>::read(const Json& j, AnimatorFlag& flag, LoadContext&) {
    // With both names present, a size of 2 proves there is no third member: {"name": "a", "value":
    // true, "x": 1} has size 3 and is refused.
    if (!j.is_object() || !j.contains("name") || !j["name"].is_string() || !j.contains("value") ||
        !j["value"].is_boolean() || j.size() != 2) {
        throw FieldError("expected {\"name\": text, \"value\": true or false}");
    }
    flag = {j["name"].get<std::string>(), j["value"].get<bool>()};
}

void FieldCodec<AnimatorFlag>::write(const AnimatorFlag& flag, Json& j, const SaveContext&) {
    j = Json{{"name", flag.name}, {"value", flag.value}};
}

void FieldCodec<AnimatorState>::read(const Json& j, AnimatorState& state, LoadContext& c) {
    if (!j.is_object() || !j.contains("name") || !j["name"].is_string()) {
        throw FieldError("a state needs a \"name\"");
    }
    // Filled apart from the caller's state, so that a fault further down throws without leaving
    // that state half read.
    AnimatorState out{j["name"].get<std::string>(), nullptr, {}};
    for (const auto& [key, value] : j.items()) {
        if (key == "timeline") {
            FieldCodec<std::shared_ptr<Timeline>>::read(value, out.timeline, c);
        } else if (key == "conditions") {
            if (!value.is_object()) {
                throw FieldError("state '" + out.name +
                                 "': 'conditions' must map flag names to true or false");
            }
            for (const auto& [name, wanted] : value.items()) {
                if (!wanted.is_boolean()) {
                    throw FieldError("state '" + out.name + "': condition '" + name +
                                     "' must be true or false");
                }
                out.conditions.push_back({name, wanted.get<bool>()});
            }
        } else if (key != "name") {
            throw FieldError("state '" + out.name + "': unknown member '" + key + "'");
        }
    }
    state = std::move(out);
}

void FieldCodec<AnimatorState>::write(const AnimatorState& state, Json& j, const SaveContext& c) {
    // Starting from an empty object makes a state without conditions save as {}, which read
    // accepts; a null there would be refused.
    j = Json{{"name", state.name}, {"conditions", Json::object()}};
    FieldCodec<std::shared_ptr<Timeline>>::write(state.timeline, j["timeline"], c);
    for (const AnimatorFlag& condition : state.conditions) {
        j["conditions"][condition.name] = condition.value;
    }
}

const FieldTable& Animator::fields() {
    static const FieldTable table =
        FieldTable::of<Animator>()
            .add("parameters", &Animator::parameters)
            .add("states", &Animator::states)
            .computed("state", [](const Animator& a) { return a.currentState(); });
    return table;
}

void Animator::awake() {
    // A condition on an undeclared flag can never hold; say so once, where the author can see it.
    for (const AnimatorState& state : states) {
        for (const AnimatorFlag& condition : state.conditions) {
            if (!flag(condition.name)) {
                engine().log().error("'" + object().path() + "': Animator state '" + state.name +
                                     "' tests the undeclared flag '" + condition.name + "'");
            }
        }
    }
}

void Animator::animate() {
    // The first match wins. With "in" needing open = true, followed by "idle" without conditions,
    // open = true gives "in" and open = false gives "idle"; in the reverse order "in" could never
    // be reached.
    const auto entered =
        std::find_if(states.begin(), states.end(), [this](const AnimatorState& s) { return holds(s); });
    if (entered != states.end()) {
        const auto index = static_cast<std::size_t>(entered - states.begin());
        // An empty current_ differs from every index, so the first match is entered even when it
        // is state 0.
        if (current_ != index) {
            current_ = index;
            // The timeline must be set before play, which starts whatever is set. Two states may
            // share a timeline: setTimeline then changes nothing, but play still restarts it.
            playback_.setTimeline(entered->timeline);
            playback_.play(object());
        }
    }
    // Runs in the same step as play, so a new state shows its values for time 0 at once, and also
    // when no state matched, so the current one plays on.
    playback_.advance();
}

void Animator::onDisable() {
    // Switched on again, it enters whichever state its flags then select, as at its first frame.
    playback_.stop();
    // Without this, animate would find the same index again and never restart the stopped
    // timeline.
    current_.reset();
}

void Animator::setBool(const std::string& name, bool value) {
    AnimatorFlag* target = findFlag(parameters, name);
    if (!target) {
        engine().log().warning("'" + object().path() + "': Animator has no flag '" + name + "'");
        return;
    }
    target->value = value;
}

// An undeclared flag reads as false, which only the warning tells apart from a declared flag that
// is false.
bool Animator::getBool(const std::string& name) const {
    const AnimatorFlag* found = flag(name);
    if (!found) {
        engine().log().warning("'" + object().path() + "': Animator has no flag '" + name + "'");
        return false;
    }
    return found->value;
}

std::string Animator::currentState() const {
    // states is public and may have shrunk since the index was stored, hence the range check.
    return current_ && *current_ < states.size() ? states[*current_].name : std::string();
}

const AnimatorFlag* Animator::flag(const std::string& name) const {
    return findFlag(parameters, name);
}

bool Animator::holds(const AnimatorState& state) const {
    return std::all_of(state.conditions.begin(), state.conditions.end(), [this](const AnimatorFlag& c) {
        const AnimatorFlag* f = flag(c.name);
        // An undeclared flag fails the condition even when the wanted value is false.
        return f && f->value == c.value;
    });
}

}  // namespace engine
