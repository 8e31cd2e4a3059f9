/*
 * Turns authored JSON into a checked Timeline, so that playback can rely on its shape. load
 * fetches the document and turns a FieldError into a log line and a null result; fromJson does the
 * reading and throws at the first fault. Small helpers fetch one member each and carry a place
 * such as "tracks[2]/keys[0]", which leads the error message. Keys and signals are sorted by time
 * here, an order that playback depends on when it searches keys and walks signals.
 */
#include "platform/timeline/Timeline.h"

#include <algorithm>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/storage/Resources.h"

namespace engine {

namespace {

// An empty place stands for the top level of the document, where the message goes out without a
// prefix.
[[noreturn]] void fail(const std::string& place, const std::string& message) {
    throw FieldError(place.empty() ? message : place + ": " + message);
}

// A misspelt member ("interval", "operaton") would otherwise be ignored and the track would quietly do
// less than its author meant.
void allowOnly(const Json& j, std::initializer_list<std::string_view> members, const std::string& place) {
    // The readers below call this before they look at members, so their look-ups can count on an
    // object.
    if (!j.is_object()) {
        fail(place, "expected a JSON object");
    }
    for (const auto& [key, value] : j.items()) {
        if (std::find(members.begin(), members.end(), key) == members.end()) {
            fail(place, "unknown member '" + key + "'");
        }
    }
}

double number(const Json& j, const char* member, const std::string& place) {
    // The presence test has to come first: indexing a const JSON object with a key it lacks is
    // undefined behaviour.
    if (!j.contains(member) || !j[member].is_number()) {
        fail(place, std::string("'") + member + "' must be a number");
    }
    return j[member].get<double>();
}

double seconds(const Json& j, const char* member, const std::string& place) {
    const double t = number(j, member, place);
    if (t < 0.0) {
        fail(place, std::string("'") + member + "' must not be negative");
    }
    return t;
}

// Optional only means that the member may be absent, which gives an empty text. When it is there
// it must be a text, so an explicit null is refused as well.
std::string text(const Json& j, const char* member, const std::string& place, bool required) {
    if (!j.contains(member)) {
        if (required) {
            fail(place, std::string("'") + member + "' is missing");
        }
        return {};
    }
    if (!j[member].is_string()) {
        fail(place, std::string("'") + member + "' must be a text");
    }
    return j[member].get<std::string>();
}

// Returns a reference into `j`, so the result must not outlive the document being read.
const Json& list(const Json& j, const char* member, const std::string& place) {
    if (!j.contains(member) || !j[member].is_array()) {
        fail(place, std::string("'") + member + "' must be a list");
    }
    return j[member];
}

std::string at(const std::string& place, std::size_t index) {
    return place + "[" + std::to_string(index) + "]";
}

Timeline::Activation readActivation(const Json& j, const std::string& place) {
    allowOnly(j, {"type", "target", "intervals"}, place);
    Timeline::Activation track{place, text(j, "target", place, false), {}};
    // The intervals are neither sorted nor merged. Overlaps do no harm, as playback asks whether
    // any interval covers the time, and an empty list keeps the object off throughout.
    const Json& intervals = list(j, "intervals", place);
    for (std::size_t i = 0; i < intervals.size(); ++i) {
        const std::string here = at(place + "/intervals", i);
        allowOnly(intervals[i], {"start", "end"}, here);
        const Timeline::Interval interval{seconds(intervals[i], "start", here),
                                          seconds(intervals[i], "end", here)};
        if (interval.end < interval.start) {
            fail(here, "'end' comes before 'start'");
        }
        track.intervals.push_back(interval);
    }
    return track;
}

Timeline::Keys readKeys(const Json& j, const std::string& place) {
    allowOnly(j, {"type", "target", "component", "field", "keys"}, place);
    Timeline::Keys track{place,
                         text(j, "target", place, false),
                         text(j, "component", place, false),
                         text(j, "field", place, true),
                         {}};
    const Json& keys = list(j, "keys", place);
    // Playback reads the first and last key without looking, so at least one must exist.
    if (keys.empty()) {
        fail(place, "'keys' is empty");
    }
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::string here = at(place + "/keys", i);
        allowOnly(keys[i], {"time", "value"}, here);
        if (!keys[i].contains("value")) {
            fail(here, "'value' is missing");
        }
        // The value is copied out of the document, so the timeline does not depend on the parsed
        // JSON staying alive. Key times past the duration are accepted and still serve as a goal
        // to blend towards.
        track.keys.push_back(
            {seconds(keys[i], "time", here), std::make_shared<const Json>(keys[i]["value"])});
    }
    // Keys with equal times keep their authored order, which allows a jump: with 0 at 0 s, 5 at 1
    // s and 9 at 1 s, the value climbs towards 5 and is 9 from 1 s on.
    std::stable_sort(track.keys.begin(), track.keys.end(),
                     [](const Timeline::Key& a, const Timeline::Key& b) { return a.time < b.time; });
    return track;
}

Timeline::Signal readSignal(const Json& j, const std::string& place, double duration) {
    allowOnly(j, {"time", "target", "component", "operation", "argument"}, place);
    Timeline::Signal signal{place,
                            seconds(j, "time", place),
                            text(j, "target", place, false),
                            text(j, "component", place, true),
                            text(j, "operation", place, true),
                            std::nullopt};
    // An absent argument stays distinct from an empty one, because binding compares its presence
    // with what the operation takes.
    if (j.contains("argument")) {
        signal.argument = text(j, "argument", place, true);
    }
    // Play never gets past the end, so such a signal could never fire.
    if (signal.time > duration) {
        fail(place, "'time' lies after the end of the timeline");
    }
    return signal;
}

}  // namespace

// Null means either that no JSON was loaded or that it was faulty; only FieldError is caught here.
std::shared_ptr<Timeline> Timeline::load(Engine& engine, const std::string& path) {
    auto json = engine.resources().loadJson(path);
    if (!json) {
        return nullptr;
    }
    try {
        return fromJson(*json, path);
    } catch (const FieldError& e) {
        engine.log().error(path + ": " + e.what());
        return nullptr;
    }
}

std::shared_ptr<Timeline> Timeline::fromJson(const Json& json, std::string path) {
    allowOnly(json, {"duration", "wrap", "tracks", "signals"}, "");
    auto timeline = std::make_shared<Timeline>();
    timeline->path_ = std::move(path);
    // Read before the wrap check and the signals, which both need the duration.
    timeline->duration_ = seconds(json, "duration", "");
    const std::string wrap = json.contains("wrap") ? text(json, "wrap", "", true) : "hold";
    if (wrap != "hold" && wrap != "loop") {
        fail("", "'wrap' must be \"hold\" or \"loop\", not \"" + wrap + "\"");
    }
    timeline->wrap_ = wrap == "loop" ? Wrap::Loop : Wrap::Hold;
    // Playback divides by the duration to count loops. A held timeline may have duration 0: it
    // applies its end state in its first step and is done.
    if (timeline->wrap_ == Wrap::Loop && timeline->duration_ <= 0.0) {
        fail("", "a looping timeline needs a duration above 0");
    }
    if (json.contains("tracks")) {
        const Json& tracks = list(json, "tracks", "");
        for (std::size_t i = 0; i < tracks.size(); ++i) {
            const std::string place = at("tracks", i);
            // An entry that is not an object gets an empty type and so ends in the error below,
            // instead of being searched for members.
            const std::string type = tracks[i].is_object() ? text(tracks[i], "type", place, true) : "";
            if (type == "activation") {
                timeline->activations_.push_back(readActivation(tracks[i], place));
            } else if (type == "keys") {
                timeline->keyTracks_.push_back(readKeys(tracks[i], place));
            } else {
                fail(place, "'type' must be \"activation\" or \"keys\"");
            }
        }
    }
    if (json.contains("signals")) {
        const Json& signals = list(json, "signals", "");
        for (std::size_t i = 0; i < signals.size(); ++i) {
            timeline->signals_.push_back(readSignal(signals[i], at("signals", i), timeline->duration_));
        }
        // Playback stops at the first signal that is not yet due, so a later one must not come
        // before it. Signals at equal times fire in authored order, and each keeps the authored
        // index in its place, so messages still point to the right entry.
        std::stable_sort(timeline->signals_.begin(), timeline->signals_.end(),
                         [](const Signal& a, const Signal& b) { return a.time < b.time; });
    }
    return timeline;
}

}  // namespace engine
