/*
 * Plays one timeline on an object. play resolves targets, components, fields and operations into a
 * Binding; each advance then works out the position from the game clock, writes the track values
 * and fires the signals that are due. Those writes and calls can stop or replay this same
 * playback, so stop raises generation_, and the loops that call out compare it afterwards and give
 * up when it changed. A running step holds its own reference to the binding, which in turn holds
 * the timeline. Targets are held weakly, and tracks whose target is gone are passed over.
 */
#include "platform/timeline/TimelinePlayback.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"

namespace engine {

namespace {

// Game time is a sum of float frame times; a key or signal at 0.1 s must not wait a frame for a
// rounding error.
constexpr double kTimeSlack = 1e-6;

// A path below `root` ("" is root itself), or a scene path when it starts with "/".
Object* findTarget(Object& root, const std::string& path) {
    if (path.starts_with('/')) {
        return root.engine().findByPath(std::string_view(path).substr(1));
    }
    Object* current = &root;
    std::size_t start = 0;
    while (current && start < path.size()) {
        // For "Child/Grandchild" this takes "Child" up to index 5, then goes on from 6. At the
        // last part find gives npos, which is cut to the path's length; otherwise the addition
        // below would wrap to 0 and start the path again.
        const std::size_t slash = std::min(path.find('/', start), path.size());
        current = current->findChild(std::string_view(path).substr(start, slash - start));
        start = slash + 1;
    }
    // An object marked as destroyed counts as missing even while it can still be reached.
    return current && !current->destroyed() ? current : nullptr;
}

// Object references inside keyed values resolve like track targets.
class TrackContext : public LoadContext {
  public:
    explicit TrackContext(Object& root) : root_(root) {}
    Engine& engine() override { return root_.engine(); }
    Object* resolveObject(const Json& path) override {
        // Null is a valid way to say "no object", whereas a path that leads nowhere is an error.
        if (path.is_null()) {
            return nullptr;
        }
        if (!path.is_string()) {
            throw FieldError("expected an object path, not " + std::string(path.type_name()));
        }
        Object* found = findTarget(root_, path.get<std::string>());
        if (!found) {
            throw FieldError("no object at '" + path.get<std::string>() + "'");
        }
        return found;
    }

  private:
    Object& root_;
};

// Numbers blend linearly: from 2 to 6 at f = 0.25 gives 3. Lists blend element by element if they
// have the same length and hold only numbers. Anything else returns `from`, which is what holds a
// value until the next key.
Json blend(const Json& from, const Json& to, double f) {
    if (from.is_number() && to.is_number()) {
        return from.get<double>() + (to.get<double>() - from.get<double>()) * f;
    }
    const auto allNumbers = [](const Json& list) {
        return std::all_of(list.begin(), list.end(), [](const Json& v) { return v.is_number(); });
    };
    if (from.is_array() && to.is_array() && from.size() == to.size() && allNumbers(from) && allNumbers(to)) {
        Json out = Json::array();
        for (std::size_t i = 0; i < from.size(); ++i) {
            out.push_back(blend(from[i], to[i], f));
        }
        return out;
    }
    return from;
}

// Whether the field holds a whole number, as its current value shows: such a field refuses the
// fractions that lie between two keys, so those are rounded for it.
bool holdsWholeNumber(const FieldTable::Field& field, ConstFieldOwner owner) {
    // Only the kind of the written value matters here, so object references can simply be written
    // as null.
    struct : SaveContext {
        void writeObject(const Object*, Json& out) const override { out = nullptr; }
    } noObjects;
    Json current;
    field.write(owner, current, noObjects);
    return current.is_number_integer();
}

// Needs at least one key and time order, both ensured by the timeline's reader. Before the first
// key its value holds, after the last key that one's. With 0 at 0 s and 10 at 2 s, t = 0.5 gives f
// = 0.25 and the value 2.5.
Json valueAt(const std::vector<Timeline::Key>& keys, double t) {
    const auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                       [](double time, const Timeline::Key& key) { return time < key.time; });
    if (next == keys.begin()) {
        return *keys.front().value;
    }
    if (next == keys.end()) {
        return *keys.back().value;
    }
    const Timeline::Key& previous = *(next - 1);
    // upper_bound puts the next key strictly after t and the previous one at or before it, so the
    // divisor is above 0 even when keys share a time.
    return blend(*previous.value, *next->value, (t - previous.time) / (next->time - previous.time));
}

// The start counts as inside and the end as outside: 0.5 to 2 is on at 0.5 and off at 2. At the
// end of a held 3 s timeline, an interval from 1 to 3 would go off by that rule, so atEnd keeps it
// on.
bool activeAt(const Timeline::Activation& track, double t, bool atEnd, double duration) {
    return std::any_of(track.intervals.begin(), track.intervals.end(), [&](const Timeline::Interval& i) {
        return t + kTimeSlack >= i.start && (t + kTimeSlack < i.end || (atEnd && i.end >= duration));
    });
}

bool isObjectKind(const std::string& kind) {
    return kind.empty() || kind == "Object" || kind == "Transform";
}

}  // namespace

struct TimelinePlayback::Binding {
    struct Activation {
        const Timeline::Activation* track;
        std::weak_ptr<Object> object;
    };
    struct Keys {
        const Timeline::Keys* track;
        std::weak_ptr<Object> object;
        std::weak_ptr<Component> component;  // empty when the object's own field is keyed
        // An expired component and one that was never there both lock to null; this flag tells
        // them apart.
        bool onComponent;
        bool wholeNumber;
        const FieldTable::Field* field;
        bool failed = false;  // the field refused a value; the track rests for this play
    };
    struct Signal {
        std::weak_ptr<Component> component;  // expired when its target was missing at play
        const FieldTable::Operation* operation = nullptr;
    };

    // Keeps alive the tracks that the entries below point into, even after the playback was given
    // another timeline.
    std::shared_ptr<Timeline> timeline;
    Object* root;
    std::vector<Activation> activations;
    std::vector<Keys> keys;
    std::vector<Signal> signals;  // one for each signal of the timeline, in its order
};

TimelinePlayback::TimelinePlayback() = default;
TimelinePlayback::~TimelinePlayback() = default;

void TimelinePlayback::setTimeline(std::shared_ptr<Timeline> timeline) {
    // Setting the timeline that is already set does not interrupt its play.
    if (timeline == timeline_) {
        return;
    }
    stop();
    timeline_ = std::move(timeline);
}

void TimelinePlayback::play(Object& root) {
    // Comes first so that a step still running from the earlier play notices the change and
    // leaves. Without a timeline, play amounts to stop.
    stop();
    if (!timeline_) {
        return;
    }
    binding_ = bind(root);
    startedAt_ = root.engine().preciseTime();
    time_ = 0.0;
    pass_ = 0;
    nextSignal_ = 0;
    playing_ = true;
}

// Objects and fields stay as the last step left them; nothing is put back.
void TimelinePlayback::stop() {
    // The binding stays: the step that called stop may still be walking it.
    ++generation_;
    playing_ = false;
}

// Targets are looked up once per play, so an object that appears later is not picked up until the
// next play. Activation and keys tracks without a target are left out of the binding.
std::shared_ptr<TimelinePlayback::Binding> TimelinePlayback::bind(Object& root) {
    auto binding = std::make_shared<Binding>();
    binding->timeline = timeline_;
    binding->root = &root;
    for (const Timeline::Activation& track : timeline_->activations()) {
        if (Object* target = findTarget(root, track.target)) {
            binding->activations.push_back({&track, target->weak_from_this()});
        } else {
            warnOnce(*timeline_, root, track.place, "no object at '" + track.target + "'");
        }
    }
    for (const Timeline::Keys& track : timeline_->keyTracks()) {
        bindKeys(*binding, track);
    }
    for (const Timeline::Signal& signal : timeline_->signals()) {
        bindSignal(*binding, signal);
    }
    return binding;
}

void TimelinePlayback::bindKeys(Binding& binding, const Timeline::Keys& track) {
    Object& root = *binding.root;
    Object* target = findTarget(root, track.target);
    if (!target) {
        warnOnce(*binding.timeline, root, track.place, "no object at '" + track.target + "'");
        return;
    }
    const bool onComponent = !isObjectKind(track.component);
    Component* component = onComponent ? target->findComponent(track.component) : nullptr;
    if (onComponent && !component) {
        warnOnce(*binding.timeline, root, track.place, "'" + target->path() + "' has no " + track.component);
        return;
    }
    // The object and its components have separate tables, so the field found here must only be
    // used with the owner it was looked up for.
    const FieldTable& fields = component ? component->fieldTable() : Object::fields();
    const FieldTable::Field* field = fields.field(track.field);
    if (!field || !field->settable()) {
        warnOnce(*binding.timeline, root, track.place, "no field '" + track.field + "' that can be set");
        return;
    }
    binding.keys.push_back(
        {&track, target->weak_from_this(),
         component ? component->weak_from_this() : std::weak_ptr<Component>(), onComponent,
         component ? holdsWholeNumber(*field, *component) : holdsWholeNumber(*field, *target), field});
}

void TimelinePlayback::bindSignal(Binding& binding, const Timeline::Signal& signal) {
    // Every signal gets an entry, so that the entries stay in step with the timeline's signals.
    Binding::Signal& bound = binding.signals.emplace_back();
    Object& root = *binding.root;
    Object* target = findTarget(root, signal.target);
    Component* component = target ? target->findComponent(signal.component) : nullptr;
    if (!component) {
        warnOnce(*binding.timeline, root, signal.place,
                 target ? "'" + target->path() + "' has no " + signal.component
                        : "no object at '" + signal.target + "'");
        return;
    }
    const FieldTable::Operation* operation = component->fieldTable().operation(signal.operation);
    // An operation that takes an argument needs one authored, and one that takes none refuses it.
    // On a mismatch the entry stays empty, and fireSignals passes over it because its component
    // locks to null.
    if (!operation || operation->takesArgument != signal.argument.has_value()) {
        warnOnce(*binding.timeline, root, signal.place,
                 signal.component + " has no operation '" + signal.operation + "' " +
                     (signal.argument ? "taking an argument" : "without an argument"));
        return;
    }
    bound = {component->weak_from_this(), operation};
}

void TimelinePlayback::advance() {
    if (!playing_) {
        return;
    }
    // A call made below may play this again, which binds anew; the old binding must outlive this step.
    const std::shared_ptr<Binding> binding = binding_;
    const Timeline& timeline = *binding->timeline;
    const double duration = timeline.duration();
    // Measured from the start of play instead of summed up per step, so uneven or skipped steps
    // cause no drift.
    const double elapsed = binding->root->engine().preciseTime() - startedAt_;
    if (timeline.wrap() == Timeline::Wrap::Loop) {
        // With a duration of 2 and 4.5 s elapsed, the pass is 2 and the position 0.5.
        const auto pass = static_cast<long long>(std::floor((elapsed + kTimeSlack) / duration));
        if (pass > pass_) {
            // A frame longer than a whole loop fires the signals of the loops it skipped only once.
            if (!fireSignals(*binding, duration)) {
                // pass_ and nextSignal_ may already belong to a new play here, so they must not be
                // overwritten.
                return;
            }
            pass_ = pass;
            nextSignal_ = 0;
        }
        // The slack can start a pass slightly early: 1.9999995 s of a 2 s loop already counts as
        // pass 1, which would give a negative position.
        time_ = std::max(0.0, elapsed - static_cast<double>(pass) * duration);
        // Tracks go before signals, so an operation finds the objects as they are at this time. A
        // loop has no held end, hence false.
        if (applyTracks(*binding, time_, false)) {
            fireSignals(*binding, time_);
        }
        return;
    }
    const bool atEnd = elapsed + kTimeSlack >= duration;
    // Set to exactly the duration at the end, so a long last frame does not overshoot the final
    // values.
    time_ = atEnd ? duration : std::max(0.0, elapsed);
    // If either call returns false, playback was stopped or restarted meanwhile, and clearing
    // playing_ would end the new play.
    if (applyTracks(*binding, time_, atEnd) && fireSignals(*binding, time_) && atEnd) {
        playing_ = false;
    }
}

// Writes the tracks' values for time t. False means that playback was stopped or replayed on the
// way, and the caller must leave its own state alone.
bool TimelinePlayback::applyTracks(Binding& binding, double t, bool atEnd) {
    const std::uint64_t generation = generation_;
    const double duration = binding.timeline->duration();
    // Switching an object off runs switch-off steps, which may stop or replay this very playback.
    for (const Binding::Activation& bound : binding.activations) {
        const std::shared_ptr<Object> object = bound.object.lock();
        if (!object || object->destroyed()) {
            continue;
        }
        // Set anew in each step, so a change made to the object from elsewhere lasts only until
        // the next one.
        object->setActive(activeAt(*bound.track, t, atEnd, duration));
        if (generation != generation_) {
            return false;
        }
    }
    TrackContext context(*binding.root);
    for (Binding::Keys& bound : binding.keys) {
        const std::shared_ptr<Object> object = bound.object.lock();
        const std::shared_ptr<Component> component = bound.component.lock();
        // Without the onComponent test, a vanished component would send its field down the object
        // branch below, with the wrong kind of owner.
        if (bound.failed || !object || object->destroyed() || (bound.onComponent && !component)) {
            continue;
        }
        try {
            Json value = valueAt(bound.track->keys, t);
            if (bound.wholeNumber && value.is_number()) {
                // Halfway between keys 0 and 3 the blend gives 1.5, which is written as 2; llround
                // takes halves away from zero.
                value = static_cast<long long>(std::llround(value.get<double>()));
            }
            if (component) {
                bound.field->read(*component, value, context);
            } else {
                bound.field->read(*object, value, context);
            }
        } catch (const std::exception& e) {
            // Only this track drops out; the others go on.
            bound.failed = true;
            warnOnce(*binding.timeline, *binding.root, bound.track->place,
                     "field '" + bound.track->field + "': " + e.what());
        }
        if (generation != generation_) {
            return false;
        }
    }
    return true;
}

// Fires the signals due up to and including `upTo`, starting where the last call left off. With
// the slack, a signal at 0.1 s fires at 0.0999995 s.
bool TimelinePlayback::fireSignals(const Binding& binding, double upTo) {
    const std::uint64_t generation = generation_;
    const std::vector<Timeline::Signal>& signals = binding.timeline->signals();
    while (nextSignal_ < signals.size() && signals[nextSignal_].time <= upTo + kTimeSlack) {
        const Timeline::Signal& signal = signals[nextSignal_];
        const Binding::Signal& bound = binding.signals[nextSignal_];
        // Moved on before the call: if the operation replays this timeline, play sets the index to
        // 0, and adding afterwards would skip the new play's first signal.
        ++nextSignal_;
        // The lock also keeps the receiver alive while its operation runs.
        const std::shared_ptr<Component> receiver = bound.component.lock();
        if (!receiver || receiver->object().destroyed()) {
            continue;
        }
        try {
            bound.operation->call(*receiver, signal.argument.value_or(std::string()));
        } catch (const std::exception& e) {
            // An operation may fail; the frame loop must go on.
            binding.root->engine().log().error(binding.timeline->assetPath() + ": " + signal.place + ": " +
                                               signal.component + "." + signal.operation + ": " + e.what());
        }
        if (generation != generation_) {
            return false;
        }
    }
    return true;
}

void TimelinePlayback::warnOnce(const Timeline& timeline, const Object& root, const std::string& place,
                                const std::string& problem) {
    // Remembered across plays, so a timeline that is replayed often does not flood the log. The
    // problem text is not part of the key: a second, different problem at the same place stays
    // silent.
    if (!warned_.emplace(&timeline, place).second) {
        return;
    }
    root.engine().log().warning(timeline.assetPath() + " played on '" + root.path() + "': " + place + ": " +
                                problem + "; skipped");
}

}  // namespace engine
