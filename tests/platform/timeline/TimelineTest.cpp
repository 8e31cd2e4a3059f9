/*
 * Loads timeline files from a temporary folder and checks the two outcomes: a parsed Timeline, or
 * null with one error line. For a good file, tracks are split by type, and keys and signals are
 * put in time order, while their place in the file is kept for messages. For a bad file, the line
 * starts with the asset's path and then names the spot and the rule that was broken.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/timeline/Timeline.h"
#include "support/TestEngine.h"

using testing_support::TempDir;
using testing_support::TestEngine;

namespace {

class TimelineTest : public ::testing::Test {
  protected:
    TimelineTest() : engine_(assets_.path()) {}

    // Each text under a name of its own: parsed files are cached by path.
    std::shared_ptr<engine::Timeline> load(const std::string& text, const std::string& name = "t.json") {
        // The result is returned unchecked, because the refusal test counts on null.
        assets_.write("timelines/" + name, text);
        return engine_->loadAsset<engine::Timeline>("timelines/" + name);
    }

    // Declared before the engine, which takes the folder's path when it is built.
    TempDir assets_;
    TestEngine engine_;
};

TEST_F(TimelineTest, ReadsTracksAndPutsKeysAndSignalsInTimeOrder) {
    // Both the keys and the signals are listed latest first, so the checks below fail if either
    // list is left in file order.
    auto timeline = load(R"({"duration": 3, "wrap": "loop",
        "tracks": [
            {"type": "activation", "target": "Cam", "intervals": [{"start": 0, "end": 1}, {"start": 2, "end": 3}]},
            {"type": "keys", "target": "/Panel", "component": "FadeGroup", "field": "alpha",
             "keys": [{"time": 2, "value": 1}, {"time": 0, "value": 0}]}],
        "signals": [
            {"time": 2.5, "target": "/GameController", "component": "GameController", "operation": "CrateHappyEmojis"},
            {"time": 1, "component": "Menu", "operation": "Leiras", "argument": "x"}]})");
    ASSERT_NE(timeline, nullptr);
    EXPECT_EQ(timeline->assetPath(), "timelines/t.json");
    EXPECT_EQ(timeline->wrap(), engine::Timeline::Wrap::Loop);
    ASSERT_EQ(timeline->activations().size(), 1u);
    EXPECT_EQ(timeline->activations()[0].intervals.size(), 2u);
    // Activation and key tracks go into separate lists, so this track is number 0 here although it
    // is second in the file.
    ASSERT_EQ(timeline->keyTracks().size(), 1u);
    // The place keeps the index from the file, so a later message points at what was written
    // there.
    EXPECT_EQ(timeline->keyTracks()[0].place, "tracks[1]");
    EXPECT_EQ(timeline->keyTracks()[0].keys.front().time, 0.0);
    ASSERT_EQ(timeline->signals().size(), 2u);
    EXPECT_EQ(timeline->signals()[0].operation, "Leiras");
    EXPECT_EQ(timeline->signals()[0].argument, "x");
    // The signal at 2.5 s comes second by time but keeps signals[0], its position in the file.
    EXPECT_EQ(timeline->signals()[1].place, "signals[0]");
    // A missing argument stays distinct from an empty text, so a call without an argument can be
    // told from a call with one.
    EXPECT_FALSE(timeline->signals()[1].argument.has_value());
}

TEST_F(TimelineTest, RefusesBadTimelinesNamingThePlace) {
    // The error is a part of the expected line, including the nested place where it matters, such
    // as tracks[0]/keys[0]. The misspelled 'interval' also leaves 'intervals' out, and the unknown
    // member is what gets reported. A duration of 0 passes the check for negative values but is
    // refused for a loop, as a pass without length cannot move time on. A signal at 2 in a
    // timeline of length 1 is refused because play would never reach it.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {R"([1, 2])", "expected a JSON object"},
        {R"({"tracks": []})", "'duration' must be a number"},
        {R"({"duration": -1})", "'duration' must not be negative"},
        {R"({"duration": 1, "speed": 2})", "unknown member 'speed'"},
        {R"({"duration": 1, "wrap": "pingpong"})", "'wrap' must be \"hold\" or \"loop\""},
        {R"({"duration": 0, "wrap": "loop"})", "a looping timeline needs a duration above 0"},
        {R"({"duration": 1, "tracks": {}})", "'tracks' must be a list"},
        {R"({"duration": 1, "tracks": [{"type": "sound"}]})", "tracks[0]: 'type' must be"},
        {R"({"duration": 1, "tracks": [7]})", "tracks[0]: 'type' must be"},
        {R"({"duration": 1, "tracks": [{"type": "activation", "interval": []}]})",
         "tracks[0]: unknown member 'interval'"},
        {R"({"duration": 1, "tracks": [{"type": "activation", "intervals": [{"start": 1, "end": 0.5}]}]})",
         "tracks[0]/intervals[0]: 'end' comes before 'start'"},
        {R"({"duration": 1, "tracks": [{"type": "activation", "target": 3, "intervals": []}]})",
         "tracks[0]: 'target' must be a text"},
        {R"({"duration": 1, "tracks": [{"type": "keys", "keys": [{"time": 0, "value": 1}]}]})",
         "tracks[0]: 'field' is missing"},
        {R"({"duration": 1, "tracks": [{"type": "keys", "field": "alpha", "keys": []}]})", "'keys' is empty"},
        {R"({"duration": 1, "tracks": [{"type": "keys", "field": "alpha", "keys": [{"time": 0}]}]})",
         "tracks[0]/keys[0]: 'value' is missing"},
        {R"({"duration": 1, "tracks": [{"type": "keys", "field": "alpha", "keys": [{"time": -1, "value": 0}]}]})",
         "'time' must not be negative"},
        {R"({"duration": 1, "signals": [{"time": 0.5, "component": "C"}]})",
         "signals[0]: 'operation' is missing"},
        {R"({"duration": 1, "signals": [{"time": 0.5, "operation": "O"}]})",
         "signals[0]: 'component' is missing"},
        {R"({"duration": 1, "signals": [{"time": 2, "component": "C", "operation": "O"}]})",
         "signals[0]: 'time' lies after the end"},
        {R"({"duration": 1, "signals": [{"time": 0, "component": "C", "operation": "O", "argument": 3}]})",
         "signals[0]: 'argument' must be a text"},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A new path for each case (bad0.json, bad1.json and so on) makes sure the text is really
        // parsed and not answered from the cache.
        const std::string name = "bad" + std::to_string(index++) + ".json";
        EXPECT_EQ(load(c.text, name), nullptr);
        const auto lines = engine_->log().take();
        // Exactly one line, so reading stops at the first fault. Taking the log also clears it for
        // the next case.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].level, engine::LogLevel::Error);
        // Position 0 limits rfind to the start of the line, so the path has to come first; the
        // reason may stand anywhere after it.
        EXPECT_EQ(lines[0].text.rfind("timelines/" + name + ": ", 0), 0u) << lines[0].text;
        EXPECT_NE(lines[0].text.find(c.error), std::string::npos) << lines[0].text;
    }
}

}  // namespace
