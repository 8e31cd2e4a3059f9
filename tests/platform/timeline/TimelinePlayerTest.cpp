/*
 * Plays timelines written as JSON on a "Director" object and checks what they do to objects,
 * component fields and signal receivers as time advances. Calling play() starts a timeline at 0,
 * engine steps move it on, and the effects are read back from the scene, the receiver's calls list
 * or the log. A player started by hand before a step has moved a full frame after it, while one
 * started by playOnAwake spends its first frame at time 0. The expected numbers depend on that
 * difference.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "SignalReceiver.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/timeline/Timeline.h"
#include "platform/timeline/TimelinePlayer.h"
#include "support/TestEngine.h"

using testing_support::TempDir;
using testing_support::TestEngine;

namespace {

// A tenth of a second keeps the sums simple: after play(), n frames put the timeline at n * 0.1 s.
constexpr float kFrame = 0.1f;

// Timelines written to a fresh assets folder, played on a "Director" object that carries a receiver.
class TimelinePlayerTest : public ::testing::Test {
  protected:
    // The initialisers depend on one another: the folder gives the engine its path, the engine
    // creates the object, and the object holds both components. The members below must keep this
    // order, since C++ initialises them as declared.
    TimelinePlayerTest()
        : engine_(assets_.path()),
          director_(engine_->createObject("Director")),
          receiver_(director_.addComponent<SignalReceiver>()),
          player_(director_.addComponent<engine::TimelinePlayer>()) {}

    // Loaded files are cached by path, so a second text within one test needs a name of its own,
    // or the first timeline comes back. The check is an EXPECT because ASSERT cannot be used in a
    // function that returns a value.
    std::shared_ptr<engine::Timeline> timeline(const std::string& text, const std::string& name = "t.json") {
        assets_.write("timelines/" + name, text);
        auto loaded = engine_->loadAsset<engine::Timeline>("timelines/" + name);
        EXPECT_NE(loaded, nullptr) << "the fixture " << name << " does not load";
        return loaded;
    }

    // Taking the log empties it, so lines of other levels are dropped here as well, and a second
    // call returns just what was logged since.
    std::vector<std::string> lines(engine::LogLevel level) {
        std::vector<std::string> out;
        for (const auto& line : engine_->log().take()) {
            if (line.level == level) {
                out.push_back(line.text);
            }
        }
        return out;
    }

    void frames(int count) { engine_.step(count, kFrame); }

    TempDir assets_;
    TestEngine engine_;
    engine::Object& director_;
    SignalReceiver& receiver_;
    engine::TimelinePlayer& player_;
};

TEST_F(TimelinePlayerTest, SignalFiresOnceWhenPlayPassesItsTime) {
    player_.play(timeline(R"({"duration": 1, "signals": [
        {"time": 0.5, "component": "SignalReceiver", "operation": "Hit"}]})"));
    // Four frames reach 0.4 s, short of the signal. The fifth lands on 0.5 s, and landing on the
    // time counts as passing it.
    frames(4);
    EXPECT_TRUE(receiver_.calls.empty());
    frames(1);
    EXPECT_EQ(receiver_.calls, (std::vector<std::string>{"Hit"}));
    // 25 frames make 2.5 s, but the time is held at the duration, 1.0, and the player stops
    // without firing the signal again.
    frames(20);
    EXPECT_EQ(receiver_.calls.size(), 1u);
    EXPECT_FALSE(player_.isPlaying());
    EXPECT_DOUBLE_EQ(player_.time(), 1.0);
}

TEST_F(TimelinePlayerTest, FrameThatJumpsOverSignalsFiresEachOnceInTimeOrder) {
    player_.play(timeline(R"({"duration": 1, "signals": [
        {"time": 0.6, "component": "SignalReceiver", "operation": "Say", "argument": "late"},
        {"time": 0, "component": "SignalReceiver", "operation": "Say", "argument": "first"},
        {"time": 0.2, "component": "SignalReceiver", "operation": "Say", "argument": "early"}]})"));
    // A single 3 s step covers the whole timeline. The signal at time 0 belongs to that first step
    // too, and the order comes from the times, not from the file.
    engine_.step(1, 3.0f);
    EXPECT_EQ(receiver_.calls, (std::vector<std::string>{"first", "early", "late"}));
    EXPECT_FALSE(player_.isPlaying());
}

TEST_F(TimelinePlayerTest, StopHaltsAndReplayFiresAgainOnlyWhenPassedAgain) {
    player_.play(timeline(R"({"duration": 2,
        "tracks": [{"type": "keys", "component": "SignalReceiver", "field": "level",
                    "keys": [{"time": 0, "value": 0}, {"time": 2, "value": 2}]}],
        "signals": [{"time": 0.5, "component": "SignalReceiver", "operation": "Hit"}]})"));
    // At 0.6 s the signal has fired and the level track is partway, so a track that went on after
    // stop() would show in the value.
    frames(6);
    ASSERT_EQ(receiver_.calls.size(), 1u);
    player_.stop();
    const float halted = receiver_.level;
    frames(10);
    EXPECT_FALSE(player_.isPlaying());
    EXPECT_FLOAT_EQ(receiver_.level, halted);
    EXPECT_EQ(receiver_.calls.size(), 1u);

    // Without an argument, play() restarts the timeline the player already holds. The signal waits
    // until 0.5 s is passed anew: not after four frames, but after the fifth.
    player_.play();
    frames(4);
    EXPECT_EQ(receiver_.calls.size(), 1u);
    EXPECT_NEAR(receiver_.level, 0.4f, 1e-4f);  // from 0 again
    frames(1);
    EXPECT_EQ(receiver_.calls.size(), 2u);
}

TEST_F(TimelinePlayerTest, ActivationTracksSwitchObjectsAtTheIntervalEnds) {
    engine::Object& second = engine_->createObject("Second", &director_);
    engine::Object& freeLook = engine_->createObject("FreeLook", &director_);
    freeLook.setActive(false);
    player_.play(timeline(R"({"duration": 2, "tracks": [
        {"type": "activation", "target": "Second", "intervals": [{"start": 0.5, "end": 1}]},
        {"type": "activation", "target": "FreeLook", "intervals": [{"start": 1.5, "end": 2}]}]})"));
    // 25 frames run half a second past the end, so the held end state is checked as well.
    for (int frame = 1; frame <= 25; ++frame) {
        frames(1);
        const double t = frame * 0.1;
        SCOPED_TRACE("t = " + std::to_string(t));
        // An interval includes its start and excludes its end: Second goes on in frame 5 (0.5 s)
        // and off in frame 10 (1.0 s). Before 0.5 s the track keeps it off. The slack of 1e-9
        // stops rounding in frame * 0.1 from shifting an edge by a frame.
        EXPECT_EQ(second.activeSelf(), t >= 0.5 - 1e-9 && t < 1.0 - 1e-9);
        // The last interval reaches the end, so the held end state leaves it on.
        EXPECT_EQ(freeLook.activeSelf(), t >= 1.5 - 1e-9);
    }
    EXPECT_FALSE(player_.isPlaying());
    // Once stopped the timeline no longer owns the objects.
    freeLook.setActive(false);
    frames(3);
    EXPECT_FALSE(freeLook.activeSelf());
}

TEST_F(TimelinePlayerTest, KeysInterpolateTransformAndComponentFields) {
    engine::Object& box = engine_->createObject("Box", &director_);
    SignalReceiver& values = box.addComponent<SignalReceiver>();
    // The scale keys are listed latest first on purpose, and the level track ends at 0.8 s, well
    // before the timeline does. A scale is one number, while position and rotation take three.
    player_.play(timeline(R"({"duration": 2, "tracks": [
        {"type": "keys", "target": "Box", "field": "localPosition",
         "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 2, "value": [4, 2, -2]}]},
        {"type": "keys", "target": "Box", "component": "Transform", "field": "localRotation",
         "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 2, "value": [0, 90, 0]}]},
        {"type": "keys", "target": "Box", "field": "localScale",
         "keys": [{"time": 2, "value": 3}, {"time": 1, "value": 1}]},
        {"type": "keys", "target": "Box", "component": "SignalReceiver", "field": "level",
         "keys": [{"time": 0, "value": 0}, {"time": 0.8, "value": 1}]},
        {"type": "keys", "target": "Box", "component": "SignalReceiver", "field": "count",
         "keys": [{"time": 0, "value": 0}, {"time": 2, "value": 10}]},
        {"type": "keys", "target": "Box", "component": "SignalReceiver", "field": "offset",
         "keys": [{"time": 0, "value": [0, 0]}, {"time": 2, "value": [2, 4]}]},
        {"type": "keys", "target": "Box", "component": "SignalReceiver", "field": "label",
         "keys": [{"time": 0, "value": "closed"}, {"time": 1.5, "value": "open"}]}]})"));
    // A quarter of the way through the two-second tracks: x is 4 * 0.25 = 1, z is -2 * 0.25 = -0.5
    // and the angle is 90 * 0.25 = 22.5. The level track is shorter, so it stands at 0.5 / 0.8 =
    // 0.625.
    frames(5);  // t = 0.5
    EXPECT_NEAR(box.transform().localPosition().x, 1.0f, 1e-4f);
    EXPECT_NEAR(box.transform().localPosition().z, -0.5f, 1e-4f);
    EXPECT_NEAR(box.transform().localEulerAngles().y, 22.5f, 1e-3f);
    EXPECT_FLOAT_EQ(box.transform().localScale(), 1.0f);  // before its first key
    EXPECT_NEAR(values.level, 0.625f, 1e-4f);
    EXPECT_EQ(values.count, 3);  // 2.5 rounded: whole-number fields stay whole
    EXPECT_NEAR(values.offset.y, 1.0f, 1e-4f);
    // Text cannot be blended, so a label keeps the earlier key until the next key's time is
    // reached.
    EXPECT_EQ(values.label, "closed");

    frames(10);  // t = 1.5
    // Halfway between scale 1 at 1 s and scale 3 at 2 s, which holds only if the keys were put in
    // time order.
    EXPECT_NEAR(box.transform().localScale(), 2.0f, 1e-4f);
    EXPECT_FLOAT_EQ(values.level, 1.0f);  // after its last key
    EXPECT_EQ(values.label, "open");

    // 25 frames in total; the values of the last keys stay in place after the player has stopped.
    frames(10);  // past the end
    EXPECT_NEAR(box.transform().localPosition().y, 2.0f, 1e-5f);
    EXPECT_NEAR(box.transform().localEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_FLOAT_EQ(box.transform().localScale(), 3.0f);
    EXPECT_EQ(values.count, 10);
}

TEST_F(TimelinePlayerTest, TargetsAreRelativeToThePlayerOrScenePaths) {
    // Hand sits two levels below the player's object and Thing lies outside it, so the two kinds
    // of path cannot be mixed up.
    engine::Object& hand = engine_->createObject("Hand", &engine_->createObject("Arm", &director_));
    engine::Object& thing = engine_->createObject("Thing", &engine_->createObject("Other"));
    SignalReceiver& remote = thing.addComponent<SignalReceiver>();
    // A plain path starts at the player's object, a leading slash starts at the scene's top, and a
    // missing target means the player's own object.
    player_.play(timeline(R"({"duration": 1,
        "tracks": [
            {"type": "activation", "target": "Arm/Hand", "intervals": [{"start": 0.5, "end": 1}]},
            {"type": "keys", "target": "/Other/Thing", "field": "localPosition",
             "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 5, 0]}]},
            {"type": "keys", "field": "localScale", "keys": [{"time": 0, "value": 2}]}],
        "signals": [
            {"time": 0.2, "target": "/Other/Thing", "component": "SignalReceiver", "operation": "Hit"},
            {"time": 0.2, "component": "SignalReceiver", "operation": "Say", "argument": "self"}]})"));
    // At 0.3 s the signals at 0.2 s have fired, but the hand's interval has not begun, so its
    // track holds it off.
    frames(3);
    EXPECT_FALSE(hand.activeSelf());
    EXPECT_EQ(remote.calls, (std::vector<std::string>{"Hit"}));
    EXPECT_EQ(receiver_.calls, (std::vector<std::string>{"self"}));
    EXPECT_FLOAT_EQ(director_.transform().localScale(), 2.0f);
    // 13 frames in total. The hand's interval ends together with the timeline, so the hand stays
    // on afterwards.
    frames(10);
    EXPECT_TRUE(hand.activeSelf());
    EXPECT_FLOAT_EQ(thing.transform().localPosition().y, 5.0f);
}

TEST_F(TimelinePlayerTest, MissingTargetsWarnOnceAndTheirTracksAreSkipped) {
    engine_->createObject("Arm", &director_);
    // Every entry here is well formed, so the file loads. The faults show up only when the names
    // are looked up on real objects.
    auto clip = timeline(R"({"duration": 1,
        "tracks": [
            {"type": "activation", "target": "Nope", "intervals": [{"start": 0, "end": 1}]},
            {"type": "keys", "target": "Arm", "component": "FadeGroup", "field": "alpha",
             "keys": [{"time": 0, "value": 1}]},
            {"type": "keys", "component": "SignalReceiver", "field": "nothing", "keys": [{"time": 0, "value": 1}]},
            {"type": "keys", "component": "SignalReceiver", "field": "calls", "keys": [{"time": 0, "value": 1}]},
            {"type": "keys", "component": "SignalReceiver", "field": "level",
             "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]}],
        "signals": [
            {"time": 0.1, "target": "/Nowhere", "component": "SignalReceiver", "operation": "Hit"},
            {"time": 0.1, "component": "SignalReceiver", "operation": "Shout"},
            {"time": 0.1, "component": "SignalReceiver", "operation": "Say"},
            {"time": 0.1, "component": "SignalReceiver", "operation": "Hit"}]})");
    player_.play(clip);
    frames(5);
    const std::vector<std::string> warnings = lines(engine::LogLevel::Warning);
    // Four tracks and three signals cannot be bound. Tracks are reported first, then signals, each
    // in file order.
    ASSERT_EQ(warnings.size(), 7u);
    EXPECT_NE(warnings[0].find("timelines/t.json played on 'Director': tracks[0]: no object at 'Nope'"),
              std::string::npos)
        << warnings[0];
    EXPECT_NE(warnings[1].find("tracks[1]: 'Director/Arm' has no FadeGroup"), std::string::npos)
        << warnings[1];
    EXPECT_NE(warnings[2].find("tracks[2]: no field 'nothing'"), std::string::npos) << warnings[2];
    // A computed field can be read but not written, so for a key track it counts as missing.
    EXPECT_NE(warnings[3].find("tracks[3]: no field 'calls'"), std::string::npos) << warnings[3];  // computed
    EXPECT_NE(warnings[4].find("signals[0]: no object at '/Nowhere'"), std::string::npos) << warnings[4];
    EXPECT_NE(warnings[6].find("signals[2]: SignalReceiver has no operation 'Say' without an argument"),
              std::string::npos)
        << warnings[6];
    // The good tracks ran.
    EXPECT_NEAR(receiver_.level, 0.5f, 1e-4f);
    // Say needs a text and was given none, so it is not called with an empty one; Hit is the sole
    // call.
    EXPECT_EQ(receiver_.calls, (std::vector<std::string>{"Hit"}));

    // Playing the same timeline again on the same player does not repeat the warnings, while the
    // entries that work run again.
    player_.play(clip);
    frames(5);
    EXPECT_TRUE(lines(engine::LogLevel::Warning).empty());
    EXPECT_EQ(receiver_.calls.size(), 2u);
}

TEST_F(TimelinePlayerTest, ValueTheFieldRefusesStopsOnlyThatTrack) {
    // A list is a legal key value in the file, since the loader does not know the field's type.
    // The float field refuses it when the track writes.
    player_.play(timeline(R"({"duration": 1, "tracks": [
        {"type": "keys", "component": "SignalReceiver", "field": "level",
         "keys": [{"time": 0, "value": [1, 2]}]},
        {"type": "keys", "component": "SignalReceiver", "field": "count",
         "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 10}]}]})"));
    frames(5);
    const std::vector<std::string> warnings = lines(engine::LogLevel::Warning);
    // One warning after five frames: the track is dropped at its first refusal instead of trying
    // again in each frame. The count track goes on to 10 * 0.5 = 5.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("tracks[0]: field 'level': expected a number"), std::string::npos)
        << warnings[0];
    EXPECT_EQ(receiver_.count, 5);
}

TEST_F(TimelinePlayerTest, LoopingTimelineStartsOverAndFiresItsSignalsEveryPass) {
    player_.play(timeline(R"({"duration": 1, "wrap": "loop",
        "tracks": [{"type": "keys", "field": "localPosition",
                    "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [10, 0, 0]}]}],
        "signals": [{"time": 0.5, "component": "SignalReceiver", "operation": "Hit"}]})"));
    // Time wraps twice and leaves 2.3 - 2 = 0.3, so x is 10 * 0.3 = 3. The signal fired at 0.5 s
    // and 1.5 s; the third pass has not reached it yet.
    frames(23);  // t = 2.3
    EXPECT_TRUE(player_.isPlaying());
    EXPECT_NEAR(player_.time(), 0.3, 1e-5);
    EXPECT_NEAR(director_.transform().localPosition().x, 3.0f, 1e-3f);
    EXPECT_EQ(receiver_.calls.size(), 2u);
}

TEST_F(TimelinePlayerTest, CallsThatStopOrReplayTheirOwnPlayerEndItsStepSafely) {
    // A signal that plays its own player again: each pass ends at 0.5 s.
    player_.play(timeline(R"({"duration": 1, "signals": [
        {"time": 0.3, "component": "SignalReceiver", "operation": "Hit"},
        {"time": 0.5, "component": "TimelinePlayer", "operation": "Play"}]})"));
    // The replay happens inside the player's own step and sets the time back to 0, so a pass lasts
    // five frames. 20 frames make four passes with one Hit each, and the last replay leaves the
    // player running.
    frames(20);
    EXPECT_EQ(receiver_.calls.size(), 4u);
    EXPECT_TRUE(player_.isPlaying());

    // A track that switches its own player's object off stops it there.
    player_.play(timeline(R"({"duration": 1, "tracks": [
        {"type": "activation", "intervals": [{"start": 0, "end": 0.5}]},
        {"type": "keys", "component": "SignalReceiver", "field": "level", "keys": [{"time": 0, "value": 7}]}]})",
                          "off.json"));
    // The interval covers the player's own object until 0.5 s. In the fifth frame the track
    // switches it off, which also ends the play before the timeline's end.
    frames(10);
    EXPECT_FALSE(director_.activeSelf());
    EXPECT_FALSE(player_.isPlaying());
}

TEST_F(TimelinePlayerTest, PlayOnAwakePlaysTheHeldTimelineAtTheStartStep) {
    // Three objects share one timeline file: one plays at start, one has playOnAwake off and one
    // begins inactive.
    assets_.write("timelines/wave.json", R"({"duration": 1, "tracks": [{"type": "keys", "field": "localScale",
        "keys": [{"time": 0, "value": 1}, {"time": 1, "value": 2}]}]})");
    assets_.write("scenes/Room.json", R"({"objects": [
        {"name": "Awake", "components": [{"type": "TimelinePlayer", "playableAsset": "timelines/wave.json"}]},
        {"name": "Asleep", "components": [{"type": "TimelinePlayer", "playableAsset": "timelines/wave.json",
                                           "playOnAwake": false}]},
        {"name": "Later", "active": false,
         "components": [{"type": "TimelinePlayer", "playableAsset": "timelines/wave.json"}]}]})");
    ASSERT_TRUE(engine_->loadScene("Room"));
    // The first frame is the start step at time 0, so five frames reach 0.4 s and the scale is 1 +
    // 0.4 = 1.4.
    frames(5);
    auto* awake = engine_->findByPath("Awake")->getComponent<engine::TimelinePlayer>();
    auto* asleep = engine_->findByPath("Asleep")->getComponent<engine::TimelinePlayer>();
    EXPECT_TRUE(awake->isPlaying());
    EXPECT_NEAR(engine_->findByPath("Awake")->transform().localScale(), 1.4f, 1e-4f);  // 0 at the start frame
    EXPECT_FALSE(asleep->isPlaying());
    // The same path gives the same loaded timeline, and a player that does not start still holds
    // it. Playing time belongs to the player, so sharing is no conflict.
    EXPECT_EQ(asleep->timeline(), awake->timeline());
    EXPECT_FLOAT_EQ(engine_->findByPath("Asleep")->transform().localScale(), 1.0f);

    // What the console shows.
    struct : engine::SaveContext {
        // Writes any object reference as null, which spares the test a real save.
        void writeObject(const engine::Object*, engine::Json& out) const override { out = nullptr; }
    } noObjects;
    engine::Json shown = engine::Json::object();
    for (const char* name : {"playableAsset", "playOnAwake", "time", "state"}) {
        // The result of field(name) is used unchecked, so the names in the list must exist in the
        // player's table.
        engine::TimelinePlayer::fields().field(name)->write(*awake, shown[name], noObjects);
    }
    // An asset is written as its path, not as its content.
    EXPECT_EQ(shown["playableAsset"], "timelines/wave.json");
    EXPECT_EQ(shown["state"], "playing");
    EXPECT_NEAR(shown["time"].get<double>(), 0.4, 1e-4);

    // A player whose object starts switched off plays once it is switched on: its start step comes then.
    engine::Object* later = engine_->findByPath("Later");
    EXPECT_FALSE(later->getComponent<engine::TimelinePlayer>()->isPlaying());
    later->setActive(true);
    // The first of these frames is this object's start step at time 0, so three frames reach 0.2
    // s, whatever the other players have done meanwhile.
    frames(3);
    EXPECT_NEAR(later->transform().localScale(), 1.2f, 1e-4f);
}

TEST_F(TimelinePlayerTest, PlayingWithoutATimelineWarnsAndDoesNothing) {
    // A missing timeline is a warning, not an error, and the following frame adds no second line.
    player_.play();
    frames(1);
    EXPECT_FALSE(player_.isPlaying());
    const std::vector<std::string> warnings = lines(engine::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("'Director': TimelinePlayer has no timeline"), std::string::npos);
}

}  // namespace
