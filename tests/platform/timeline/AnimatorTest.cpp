/*
 * Loads a small scene whose Animator picks a state from two boolean flags and plays that state's
 * timeline on a child panel. Each clip says its own name through a signal at time 0, so the
 * receiver's calls list becomes a record of the states entered. A test sets the flags, steps the
 * engine, then reads the current state, that record and the panel's height. Flags take effect on a
 * step, so the order is load, set, step, check.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "SignalReceiver.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/timeline/Animator.h"
#include "support/TestEngine.h"

using testing_support::TempDir;
using testing_support::TestEngine;

namespace {

// The cover of the puzzle: two flags, a state for each way it moves, and a panel its clips move.
class AnimatorTest : public ::testing::Test {
  protected:
    // The receiver type is registered before a scene is loaded, because the scene file names it as
    // text and the loader has to find it.
    AnimatorTest() : engine_(assets_.path()) {
        engine_->registry().add<SignalReceiver>();
        assets_.write("timelines/in.json", clip(1000, 0, "in"));
        assets_.write("timelines/out.json", clip(0, 1000, "out"));
    }

    // Builds a half-second clip that moves the panel's y from one height to the other. With
    // clip(0, 1000, "out") the panel is at 500 after 0.25 s.
    static std::string clip(int from, int to, const std::string& name) {
        return R"({"duration": 0.5,
            "tracks": [{"type": "keys", "target": "Panel", "field": "localPosition",
                        "keys": [{"time": 0, "value": [0, )" +
               std::to_string(from) + R"(, 0]}, {"time": 0.5, "value": [0, )" + std::to_string(to) +
               R"(, 0]}]}],
            "signals": [{"time": 0, "component": "SignalReceiver", "operation": "Say", "argument": ")" +
               name + R"("}]})";
    }

    // Each variant is a scene of its own: parsed files are cached by path.
    engine::Animator* loadCover(const std::string& extraState = "", const std::string& scene = "Room") {
        // The extra state is pasted in front of "in", so it must bring its own trailing comma; the
        // empty default still leaves valid JSON. Coming first also gives it the first chance to
        // match.
        assets_.write("scenes/" + scene + ".json", R"({"objects": [{"name": "Cover",
            "components": [
                {"type": "SignalReceiver"},
                {"type": "Animator",
                 "parameters": [{"name": "takarobe", "value": false}, {"name": "takaroki", "value": false}],
                 "states": [)" + extraState +
                                                       R"(
                     {"name": "in", "timeline": "timelines/in.json", "conditions": {"takarobe": true, "takaroki": false}},
                     {"name": "out", "timeline": "timelines/out.json", "conditions": {"takarobe": false, "takaroki": true}}]}],
            "children": [{"name": "Panel", "localPosition": [0, 500, 0]}]}]})");
        // A refused scene gives null instead of failing here, since one test expects exactly that.
        if (!engine_->loadScene(scene)) {
            return nullptr;
        }
        engine::Object* cover = engine_->findByPath("Cover");
        return cover ? cover->getComponent<engine::Animator>() : nullptr;
    }

    // The lookups are not checked, so this may be called only after loadCover() has returned an
    // Animator.
    std::vector<std::string>& entered() {
        return engine_->findByPath("Cover")->getComponent<SignalReceiver>()->calls;
    }
    float panelHeight() { return engine_->findByPath("Cover/Panel")->transform().localPosition().y; }

    // Both flags are set before the next step. The pair halfway through a swap is true/true or
    // false/false, and neither matches a state.
    void set(engine::Animator& animator, bool in, bool out) {
        animator.setBool("takarobe", in);
        animator.setBool("takaroki", out);
    }

    // Must stay declared above engine_: members are built in this order, and the engine is given
    // this folder's path.
    TempDir assets_;
    TestEngine engine_;
};

TEST_F(AnimatorTest, EntersTheStateWhoseFlagsHoldOnceAndPlaysItsClip) {
    engine::Animator* cover = loadCover();
    ASSERT_NE(cover, nullptr);
    engine_.step(2);
    EXPECT_EQ(cover->currentState(), "");  // the defaults match no state
    EXPECT_TRUE(entered().empty());

    set(*cover, true, false);
    // At 1/60 s a frame, and with the first frame at clip time 0, 40 frames reach 0.65 s, past the
    // clip's 0.5 s. The panel then rests on the last key.
    engine_.step(40);
    EXPECT_EQ(cover->currentState(), "in");
    EXPECT_EQ(entered(), (std::vector<std::string>{"in"}));  // once, not every frame
    EXPECT_FLOAT_EQ(panelHeight(), 0.0f);

    set(*cover, false, false);  // matches nothing: the cover stays in
    engine_.step(5);
    EXPECT_EQ(cover->currentState(), "in");

    set(*cover, false, true);
    engine_.step(10);
    EXPECT_EQ(cover->currentState(), "out");
    // The height follows from the clip: 1000 * 0.15 / 0.5 = 300.
    EXPECT_NEAR(panelHeight(), 300.0f, 0.01f);  // 0.15 s into the clip: it started at 0 in the first frame
    engine_.step(30);
    EXPECT_FLOAT_EQ(panelHeight(), 1000.0f);

    set(*cover, true, false);
    // One frame is enough, because entering a state starts its clip at 0 and the signal there
    // fires in that same frame. Going back to a state entered earlier plays it again.
    engine_.step(1);
    EXPECT_EQ(entered(), (std::vector<std::string>{"in", "out", "in"}));
    EXPECT_TRUE(cover->getBool("takarobe"));
    EXPECT_FALSE(cover->getBool("takaroki"));
}

TEST_F(AnimatorTest, FlagsAreCheckedByName) {
    // An undeclared flag in a condition is reported but does not stop the scene from loading,
    // unlike the faults in the next test.
    engine::Animator* cover =
        loadCover(R"({"name": "typo", "timeline": null, "conditions": {"takarobee": true}},)");
    ASSERT_NE(cover, nullptr);
    auto lines = engine_->log().take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, engine::LogLevel::Error);
    EXPECT_NE(lines[0].text.find("'Cover': Animator state 'typo' tests the undeclared flag 'takarobee'"),
              std::string::npos)
        << lines[0].text;

    cover->setBool("takaroe", true);
    EXPECT_FALSE(cover->getBool("takaroe"));
    lines = engine_->log().take();
    // Setting and reading an unknown flag log one line each, and the set does not create the flag,
    // so the read gives false.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].text.find("Animator has no flag 'takaroe'"), std::string::npos);
    // The state with the undeclared flag is never entered, even when it comes first.
    set(*cover, true, false);
    engine_.step(1);
    EXPECT_EQ(cover->currentState(), "in");
}

TEST_F(AnimatorTest, BadStatesAreLoadErrors) {
    // The scenes have different names so that the second load reads its own text and not the
    // cached first one. A number is not taken as a boolean, even 1.
    EXPECT_EQ(loadCover(R"({"name": "half", "conditions": {"takarobe": 1}},)", "Half"), nullptr);
    EXPECT_EQ(loadCover(R"({"name": "odd", "clip": "timelines/in.json"},)", "Odd"), nullptr);
    const auto lines = engine_->log().take();
    // One line for each failed load, in load order.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].text.find("condition 'takarobe' must be true or false"), std::string::npos)
        << lines[0].text;
    EXPECT_NE(lines[1].text.find("state 'odd': unknown member 'clip'"), std::string::npos) << lines[1].text;
}

}  // namespace
