#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/timeline/Timeline.h"
#include "platform/timeline/TimelinePlayback.h"

namespace engine {

// A named bool flag of an animator, authored with its starting value: {"name": "takarobe", "value": false}.
struct AnimatorFlag {
    std::string name;
    bool value = false;
};

// A state and the flag values that lead into it:
//   {"name": "in", "timeline": "timelines/cover_in.json", "conditions": {"takarobe": true, "takaroki":
//   false}}
struct AnimatorState {
    std::string name;
    std::shared_ptr<Timeline> timeline;  // may be null: a state that plays nothing
    std::vector<AnimatorFlag> conditions;
};

template <>
struct FieldCodec<AnimatorFlag> {
    static void read(const Json& j, AnimatorFlag& flag, LoadContext& c);
    static void write(const AnimatorFlag& flag, Json& j, const SaveContext& c);
};

template <>
struct FieldCodec<AnimatorState> {
    static void read(const Json& j, AnimatorState& state, LoadContext& c);
    static void write(const AnimatorState& state, Json& j, const SaveContext& c);
};

// Plays the timeline of the state whose flag conditions hold. In its animate step it looks for the
// first state, in authored order, whose conditions all hold; when that is another state than the
// current one it enters it and plays its timeline from 0. A state is left only for another state, so
// flags that match no state keep the current one; a state without conditions always holds, which makes
// it the fallback when it comes last.
class Animator : public Component {
    ENGINE_COMPONENT(Animator)
  public:
    static const FieldTable& fields();
    void awake() override;
    void animate() override;
    void onDisable() override;

    // An undeclared flag is logged and ignored, as a misspelt name in code would otherwise be lost.
    void setBool(const std::string& name, bool value);
    bool getBool(const std::string& name) const;
    // The name of the current state; empty before any state was entered.
    std::string currentState() const;

    std::vector<AnimatorFlag> parameters;
    std::vector<AnimatorState> states;

  private:
    const AnimatorFlag* flag(const std::string& name) const;
    bool holds(const AnimatorState& state) const;

    std::optional<std::size_t> current_;
    TimelinePlayback playback_;
};

}  // namespace engine
