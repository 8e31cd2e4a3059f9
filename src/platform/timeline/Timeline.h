#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/AssetField.h"
#include "platform/core/Fields.h"

namespace engine {

class Engine;

// An authored animation: what happens to which objects during `duration` seconds. Written as JSON:
//   {"duration": 3, "wrap": "hold",
//    "tracks": [
//      {"type": "activation", "target": "Cam2", "intervals": [{"start": 0.5, "end": 2}]},
//      {"type": "keys", "target": "Panel", "component": "FadeGroup", "field": "alpha",
//       "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]},
//      {"type": "keys", "target": "/Room/Cloud", "field": "localPosition",
//       "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 3, "value": [5, 0, 0]}]}],
//    "signals": [{"time": 2.5, "target": "/GameController", "component": "GameController",
//                 "operation": "CrateHappyEmojis"}]}
// - "wrap": "hold" (the default) stops at the end holding the last state; "loop" starts over.
// - A target is a path below the playing object ("" or absent: the object itself, "Child/Grandchild"),
//   or a scene path from a root when it starts with "/".
// - An activation track keeps its object on inside its intervals and off outside them. An interval
//   that reaches the end of a held timeline leaves the object on.
// - A keys track drives one described field of a component, or of the object itself when it names no
//   component (localPosition, localRotation in degrees, localScale, active). Numbers and lists of
//   numbers are interpolated linearly; any other value holds until the next key.
// - A signal calls an operation by name (with "argument" when the operation takes one), once each
//   time play passes its time.
class Timeline {
  public:
    enum class Wrap { Hold, Loop };

    struct Interval {
        double start;
        double end;
    };
    struct Activation {
        std::string place;  // where it was authored, for messages: "tracks[2]"
        std::string target;
        std::vector<Interval> intervals;
    };
    struct Key {
        double time;
        std::shared_ptr<const Json> value;
    };
    struct Keys {
        std::string place;
        std::string target;
        std::string component;  // empty: the object's own fields
        std::string field;
        std::vector<Key> keys;  // in time order
    };
    struct Signal {
        std::string place;
        double time;
        std::string target;
        std::string component;
        std::string operation;
        std::optional<std::string> argument;
    };

    static std::shared_ptr<Timeline> load(Engine& engine, const std::string& path);
    // Reads an authored timeline; throws FieldError naming the place of the first fault.
    static std::shared_ptr<Timeline> fromJson(const Json& json, std::string path);

    const std::string& assetPath() const { return path_; }
    double duration() const { return duration_; }
    Wrap wrap() const { return wrap_; }
    const std::vector<Activation>& activations() const { return activations_; }
    const std::vector<Keys>& keyTracks() const { return keyTracks_; }
    const std::vector<Signal>& signals() const { return signals_; }  // in time order

  private:
    std::string path_;
    double duration_ = 0.0;
    Wrap wrap_ = Wrap::Hold;
    std::vector<Activation> activations_;
    std::vector<Keys> keyTracks_;
    std::vector<Signal> signals_;
};

template <>
struct FieldCodec<std::shared_ptr<Timeline>> : AssetField<Timeline> {};

}  // namespace engine
