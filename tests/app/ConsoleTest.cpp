/*
 * Sends the console the lines a script would type and compares its JSON replies with the state of
 * the engine behind it. ConsoleTest builds a tiny scene by hand, with a Recorder at Room/Bar for
 * commands to read and change, while ConsoleKeyTest loads the game's Menu scene so that keys act
 * through the real bindings. Commands such as step, drag and key run frames before they reply, so
 * a test can look at the result at once. State carries over from line to line within a test, which
 * makes the order of the cases part of what they check.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/Console.h"
#include "app/GameComponents.h"
#include "platform/input/Input.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"
#include "scene/Fps_Counter.h"
#include "support/Recorder.h"
#include "support/TestEngine.h"

using engine::Json;
using testing_support::TestEngine;

namespace {

// Records the touches it sees, to check what `drag` feeds the game.
class TouchProbe : public engine::Component {
    ENGINE_COMPONENT(TouchProbe)
  public:
    void update() override {
        // Gathers the touches of each frame, so with a single finger down the index in seen is
        // also the frame of the gesture.
        for (const engine::Touch& t : engine().input().touches()) {
            seen.push_back(t);
        }
    }
    std::vector<engine::Touch> seen;
};

// Room/Bar is two levels deep, so paths are followed through a parent, and the tag gives find
// something to look up.
class ConsoleTest : public ::testing::Test {
  protected:
    ConsoleTest() : console_(*engine_, {}) {
        engine_->registry().add<Recorder>();
        engine::Object& room = engine_->createObject("Room");
        engine::Object& bar = engine_->createObject("Bar", &room);
        bar.setTag("ellenorzosav");
        recorder_ = &bar.addComponent<Recorder>();
        recorder_->label = "bar";
        // A reference to another object, so that get has one to print: it appears in replies as
        // the path "Room".
        recorder_->target = engine::Ref<engine::Object>(room.shared_from_this());
    }

    // Holds replies to a single line, so that one command gets one line of answer. Parsing throws
    // on text that is not JSON, including an empty reply, so a blank command has to go through
    // execute directly.
    Json run(const std::string& line) {
        const std::string reply = console_.execute(line);
        EXPECT_EQ(reply.find('\n'), std::string::npos) << reply;
        return Json::parse(reply);
    }

    // Must stay declared before console_: members are built in this order, and console_ is
    // constructed from *engine_. Destruction runs the other way round, so the console goes first.
    TestEngine engine_;
    Console console_;
    Recorder* recorder_;
};

TEST_F(ConsoleTest, CommandsAnswerWithOneJsonObject) {
    // Run in order on one console, each building on those before. dt 0.02 sets the frame length
    // that step 3 uses, and the count of 6 is 0, plus 1 from Bump, plus 5 from Add.
    const std::pair<const char*, Json> cases[] = {
        {"dt 0.02", Json{{"ok", true}}},
        {"step 3", Json{{"frame", 3}, {"time", engine_->time().time}}},  // time checked below
        {"get Room/Bar Recorder label count target",
         Json{{"label", "bar"}, {"count", 0}, {"target", "Room"}}},
        {"call Room/Bar Recorder Bump", Json{{"ok", true}}},
        {"call Room/Bar Recorder Add 5", Json{{"ok", true}}},
        {"get Room/Bar Recorder count", Json{{"count", 6}}},
        {"get Room/Bar Object name tag active",
         Json{{"name", "Bar"}, {"tag", "ellenorzosav"}, {"active", true}}},
        {"find ellenorzosav", Json{{"path", "Room/Bar"}}},
        {"find nothing", Json{{"path", nullptr}}},
        {"locate Recorder", Json{{"path", "Room/Bar"}}},
        {"quit", Json{{"ok", true}}},
    };
    for (const auto& [line, expected] : cases) {
        Json reply = run(line);
        // The expected time in the table was read before any command ran, so this reply is checked
        // apart: 3 frames of 0.02 make 0.06, with a margin for rounding.
        if (std::string(line) == "step 3") {
            EXPECT_EQ(reply["frame"], 3);
            EXPECT_NEAR(reply["time"].get<double>(), 0.06, 1e-6);
            continue;
        }
        EXPECT_EQ(reply, expected) << line;
    }
    EXPECT_TRUE(console_.quitting());
}

TEST_F(ConsoleTest, MistakesAnswerWithAnErrorAndTheConsoleGoesOn) {
    // 4294967299 is 2^32 + 3; cut down to 32 bits it would pass as 3, so the whole word must be
    // refused instead.
    const std::pair<const char*, const char*> cases[] = {
        {"fly", "unknown command 'fly'"},
        {"step", "usage: step N"},
        {"step many", "N must be a whole number, not 'many'"},
        {"dt 0", "SECONDS must be above 0 and at most 1"},
        {"dt inf", "SECONDS must be a number, not 'inf'"},
        {"step 4294967299", "N must be a whole number, not '4294967299'"},
        {"locate Nope", "unknown component Nope"},
        {"get Room/Nope Recorder count", "no object at path 'Room/Nope'"},
        {"get Room/Bar Missing count", "object 'Room/Bar' has no component Missing"},
        {"get Room/Bar Recorder colour", "Recorder has no field colour"},
        {"call Room/Bar Recorder Jump", "Recorder has no operation Jump"},
        {"call Room/Bar Recorder Add", "Add needs an argument"},
        {"call Room/Bar Recorder Bump 3", "Bump takes no argument"},
        {"call Room/Bar Recorder Add lots", "expected a whole number, not \"lots\""},
        // Operations read numbers as strictly as the console's own commands do.
        {"call Room/Bar Recorder Add \" 3\"", "expected a whole number, not \" 3\""},
        {"call Room/Bar Recorder Add 4294967299", "expected a whole number, not \"4294967299\""},
        {"screenshot shot.png", "screenshot needs the window backend; run without --headless"},
        {"get \"Room/Bar Recorder count", "a quoted word is not closed"},
    };
    for (const auto& [line, message] : cases) {
        EXPECT_EQ(run(line), Json({{"error", message}})) << line;
    }
    // The refused calls must not have half worked: a Bump that ignored its extra argument, or an
    // Add that wrapped its number, would have moved the count from 0.
    EXPECT_EQ(run("get Room/Bar Recorder count"), Json({{"count", 0}}));
    // A blank line is no mistake and gets no answer at all, not even an empty object.
    EXPECT_EQ(console_.execute("   "), "");
}

TEST_F(ConsoleTest, DragFeedsOneFingerBeganMovedEnded) {
    // Has to be in the scene before the drag, since the command runs its frames before it returns.
    auto& probe = engine_->createObject("probe").addComponent<TouchProbe>();
    // Two steps of (12, -3) take four frames: Began without movement, two Moved, then Ended where
    // the last move stopped. The finger travels 2 x (12, -3) = (24, -6) in all.
    EXPECT_EQ(run("drag 12 -3 2"), Json({{"ok", true}}));
    ASSERT_EQ(probe.seen.size(), 4u);
    EXPECT_EQ(probe.seen[0].phase, engine::TouchPhase::Began);
    EXPECT_EQ(probe.seen[0].deltaPosition, glm::vec2(0, 0));
    EXPECT_EQ(probe.seen[1].phase, engine::TouchPhase::Moved);
    EXPECT_EQ(probe.seen[2].deltaPosition, glm::vec2(12, -3));
    EXPECT_EQ(probe.seen[3].phase, engine::TouchPhase::Ended);
    EXPECT_EQ(probe.seen[3].position - probe.seen[0].position, glm::vec2(24, -6));
    // The ended touch is still listed in its own frame; it takes one more for the list to be
    // empty.
    engine_.step();
    EXPECT_EQ(engine_->input().touchCount(), 0);
}

TEST_F(ConsoleTest, PrefsAndLogShowTheStoreAndTheLinesSinceTheLastCall) {
    engine_->prefs().setString("toys", "elephant");
    engine_->prefs().setInt("skymat", 1);
    engine_->prefs().setFloat("elephantbestTime", 7.5f);
    EXPECT_EQ(run("prefs"),
              Json({{"prefs", {{"toys", "elephant"}, {"skymat", 1}, {"elephantbestTime", 7.5}}}}));
    // Empties the log of whatever the set-up wrote, so that the reply holds just the two lines
    // added below.
    engine_->log().take();
    engine_->log().warning("careful");
    engine_->log().error("broken");
    EXPECT_EQ(run("log"), Json::parse(R"({"log": [{"level": "warning", "text": "careful"},
                                                   {"level": "error", "text": "broken"}]})"));
    EXPECT_EQ(run("log"), Json::parse(R"({"log": []})"));
}

TEST_F(ConsoleTest, PressClicksAButtonAsAFingersTapWould) {
    engine::Object& canvas = engine_->createObject("Canvas");
    canvas.addComponent<engine::Canvas>();
    engine::Object& send = engine_->createObject("Send", &canvas);
    send.addComponent<engine::UiRect>();
    auto& button = send.addComponent<engine::Button>();
    // Two kinds of listener hang on one click: an action that names its component, operation and
    // argument as text, and a plain callback. A press must run both, 5 + 1 = 6.
    button.onClick().actions().push_back({recorder_->object().shared_from_this(), "Recorder", "Add", "5"});
    button.onClick().add([this] { ++recorder_->count; });
    EXPECT_EQ(run("press Canvas/Send"), Json({{"ok", true}}));
    EXPECT_EQ(recorder_->count, 6);
    button.setEnabled(false);
    EXPECT_EQ(run("press Canvas/Send"), Json({{"error", "button 'Canvas/Send' is disabled"}}));
    EXPECT_EQ(run("press Room/Bar"), Json({{"error", "no button at 'Room/Bar'"}}));
    EXPECT_EQ(run("press Canvas/Nope"), Json({{"error", "no object at path 'Canvas/Nope'"}}));
    // None of the three refused presses reached a listener.
    EXPECT_EQ(recorder_->count, 6);
}

TEST(ConsoleSplitTest, QuotesKeepSpacesInsideOneWord) {
    std::string error;
    // The two spaces before the last word count as one separator, and the quotes themselves are
    // dropped.
    EXPECT_EQ(Console::split(R"(press "Canvas/Send button"  now)", error),
              (std::vector<std::string>{"press", "Canvas/Send button", "now"}));
    // An empty pair of quotes is still a word, which is how a line can pass an empty argument.
    EXPECT_EQ(Console::split(R"(call A B C "")", error),
              (std::vector<std::string>{"call", "A", "B", "C", ""}));
    EXPECT_TRUE(error.empty());
}

}  // namespace

namespace {

// The game's own exit button ends the console as `quit` does.
class Quitter : public engine::Component {
    ENGINE_COMPONENT(Quitter)
  public:
    // The table is built once, on the first call. The name given to op is the word that the call
    // command has to match.
    static const engine::FieldTable& fields() {
        static const engine::FieldTable table =
            engine::FieldTable::of<Quitter>().op("kilepes", [](Quitter& q) { q.engine().quit(); });
        return table;
    }
};

TEST_F(ConsoleTest, TheGamesOwnQuitEndsTheConsoleAndQuitSavesThePreferences) {
    engine_->createObject("Exit").addComponent<Quitter>();
    EXPECT_FALSE(console_.quitting());
    EXPECT_EQ(run("call Exit Quitter kilepes"), Json({{"ok", true}}));
    // The console reports quitting although no quit line was typed, so the flag also follows the
    // engine's own quit.
    EXPECT_TRUE(console_.quitting());

    engine_->prefs().setString("toys", "elephant");
    // The command still answers after the game has asked to end, and by the time it replies the
    // preferences must be on disk.
    EXPECT_EQ(run("quit"), Json({{"ok", true}}));
    EXPECT_TRUE(std::filesystem::exists(engine_.dataDir() / "prefs.json"));
}

TEST_F(ConsoleTest, GetAnswersInTheOrderAsked) {
    // Compared as text, because key order is the point and a JSON object as such has none. The
    // order asked for is the reverse of the alphabetical one, so a reply with sorted keys would
    // fail.
    EXPECT_EQ(console_.execute("get Room/Bar Recorder target label count"),
              R"({"target":"Room","label":"bar","count":0})");
}

}  // namespace

// Keys in the game's room, through the shipped bindings, as a keyboard player's script would type them.
class ConsoleKeyTest : public ::testing::Test {
  protected:
    // The five frames run here count in later sums, such as the frame number expected after key Q
    // 3.
    ConsoleKeyTest() : console_(*engine_, {}) {
        registerGameComponents(engine_->registry());
        engine_->loadScene("Menu");
        engine_.step(5);  // the toy's board has started
    }

    Json run(const std::string& line) { return Json::parse(console_.execute(line)); }
    // Reads the running total of the turn, so tests compare a value from before a key with one
    // from after it.
    float yturn() { return run("get elephant TouchControl Yturn")["Yturn"].get<float>(); }

    TestEngine engine_;
    Console console_;
};

TEST_F(ConsoleKeyTest, ATapTurnsOneSlotAndAHeldKeyRepeatsSlotBySlot) {
    const float slot = run("get elephant ContainerController Foktavolsag")["Foktavolsag"].get<float>();
    // With a slot of zero each expected turn would be zero too, and keys that did nothing would
    // pass.
    ASSERT_GT(slot, 0.0f);
    const Json ok = {{"ok", true}};
    struct Case {
        const char* line;
        int settleFrames;
        float slots;  // the turn it adds, in slots
    };
    // At 60 frames a second a held key turns at once, then every quarter second.
    const Case cases[] = {
        {"key Right", 30, 1.0f}, {"key right", 30, 1.0f},  // names match whatever their case
        {"key Left", 30, -1.0f}, {"key Right 31", 30, 3.0f}, {"key Left 16", 30, -2.0f},
    };
    // A quarter second is 15 frames, so a held key turns on frames 1, 16 and 31: 31 frames give
    // three slots and 16 give two.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Taken afresh for each case because the turns add up: 1 + 1 - 1 + 3 - 2 leaves the toy
        // two slots from where it began.
        const float before = yturn();
        EXPECT_EQ(run(c.line), ok);
        run("step " + std::to_string(c.settleFrames));
        EXPECT_NEAR(yturn() - before, c.slots * slot, 1e-3f);
        run("step 30");  // settled: it stays there
        EXPECT_NEAR(yturn() - before, c.slots * slot, 1e-3f);
    }
}

TEST_F(ConsoleKeyTest, TheKeyRefusesWhatIsNoKeyOrNoTime) {
    const std::pair<const char*, const char*> cases[] = {
        {"key", "usage: key NAME [FRAMES]"},
        {"key Right 2 3", "usage: key NAME [FRAMES]"},
        {"key Rigth", "'Rigth' is not a key name"},
        {"key Right 0", "FRAMES must be at least 1"},
        {"key Right soon", "FRAMES must be a whole number, not 'soon'"},
    };
    for (const auto& [line, message] : cases) {
        EXPECT_EQ(run(line), Json({{"error", message}})) << line;
    }
    // A key that the game does not bind runs its frames and does nothing else.
    EXPECT_EQ(run("key Q 3"), Json({{"ok", true}}));
    // Five frames from the fixture and three from key Q. The refused lines above ran none, or the
    // sum would be higher.
    EXPECT_EQ(engine_->time().frameCount, 8);
}

TEST_F(ConsoleKeyTest, TheFrameCounterKeyShowsAndHidesTheCounterAndTheChoiceIsKept) {
    // Looks the counter up anew at each use, because the scene is loaded again after the restart
    // and a pointer kept from before would not belong to it.
    auto counter = [&] { return engine_->find<Fps_Counter>(); };
    ASSERT_TRUE(counter());
    EXPECT_FALSE(counter()->shown());  // a new player sees no counter
    EXPECT_EQ(run("key F"), Json({{"ok", true}}));
    EXPECT_TRUE(counter()->shown());
    engine_.restart();
    registerGameComponents(engine_->registry());
    engine_->loadScene("Menu");
    engine_.step(2);
    ASSERT_TRUE(counter());
    // A fresh start hides the counter, as checked above, so seeing it here means that the choice
    // outlived the restart.
    EXPECT_TRUE(counter()->shown());
    // console_ was bound before the restart, so the test goes on with a console made after it.
    Console again(*engine_, {});
    EXPECT_EQ(again.execute("key F"), R"({"ok":true})");
    EXPECT_FALSE(counter()->shown());
}
