#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/Console.h"
#include "platform/input/Input.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"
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
        for (const engine::Touch& t : engine().input().touches()) {
            seen.push_back(t);
        }
    }
    std::vector<engine::Touch> seen;
};

class ConsoleTest : public ::testing::Test {
  protected:
    ConsoleTest() : console_(*engine_, {}) {
        engine_->registry().add<Recorder>();
        engine::Object& room = engine_->createObject("Room");
        engine::Object& bar = engine_->createObject("Bar", &room);
        bar.setTag("ellenorzosav");
        recorder_ = &bar.addComponent<Recorder>();
        recorder_->label = "bar";
        recorder_->target = engine::Ref<engine::Object>(room.shared_from_this());
    }

    Json run(const std::string& line) {
        const std::string reply = console_.execute(line);
        EXPECT_EQ(reply.find('\n'), std::string::npos) << reply;
        return Json::parse(reply);
    }

    TestEngine engine_;
    Console console_;
    Recorder* recorder_;
};

TEST_F(ConsoleTest, CommandsAnswerWithOneJsonObject) {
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
    const std::pair<const char*, const char*> cases[] = {
        {"fly", "unknown command 'fly'"},
        {"step", "usage: step N"},
        {"step many", "N must be a whole number, not 'many'"},
        {"dt 0", "SECONDS must be above 0 and at most 1"},
        {"dt inf", "SECONDS must be above 0 and at most 1"},
        {"locate Nope", "unknown component Nope"},
        {"get Room/Nope Recorder count", "no object at path 'Room/Nope'"},
        {"get Room/Bar Missing count", "object 'Room/Bar' has no component Missing"},
        {"get Room/Bar Recorder colour", "Recorder has no field colour"},
        {"call Room/Bar Recorder Jump", "Recorder has no operation Jump"},
        {"call Room/Bar Recorder Add", "Add needs an argument"},
        {"call Room/Bar Recorder Bump 3", "Bump takes no argument"},
        {"call Room/Bar Recorder Add lots", "expected a whole number, not \"lots\""},
        {"screenshot shot.png", "screenshot needs the window backend; run without --headless"},
        {"get \"Room/Bar Recorder count", "a quoted word is not closed"},
    };
    for (const auto& [line, message] : cases) {
        EXPECT_EQ(run(line), Json({{"error", message}})) << line;
    }
    EXPECT_EQ(run("get Room/Bar Recorder count"), Json({{"count", 0}}));
    EXPECT_EQ(console_.execute("   "), "");
}

TEST_F(ConsoleTest, DragFeedsOneFingerBeganMovedEnded) {
    auto& probe = engine_->createObject("probe").addComponent<TouchProbe>();
    EXPECT_EQ(run("drag 12 -3 2"), Json({{"ok", true}}));
    ASSERT_EQ(probe.seen.size(), 4u);
    EXPECT_EQ(probe.seen[0].phase, engine::TouchPhase::Began);
    EXPECT_EQ(probe.seen[0].deltaPosition, glm::vec2(0, 0));
    EXPECT_EQ(probe.seen[1].phase, engine::TouchPhase::Moved);
    EXPECT_EQ(probe.seen[2].deltaPosition, glm::vec2(12, -3));
    EXPECT_EQ(probe.seen[3].phase, engine::TouchPhase::Ended);
    EXPECT_EQ(probe.seen[3].position - probe.seen[0].position, glm::vec2(24, -6));
    engine_.step();
    EXPECT_EQ(engine_->input().touchCount(), 0);
}

TEST_F(ConsoleTest, PrefsAndLogShowTheStoreAndTheLinesSinceTheLastCall) {
    engine_->prefs().setString("toys", "elephant");
    engine_->prefs().setInt("skymat", 1);
    engine_->prefs().setFloat("elephantbestTime", 7.5f);
    EXPECT_EQ(run("prefs"),
              Json({{"prefs", {{"toys", "elephant"}, {"skymat", 1}, {"elephantbestTime", 7.5}}}}));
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
    button.onClick().actions().push_back({recorder_->object().shared_from_this(), "Recorder", "Add", "5"});
    button.onClick().add([this] { ++recorder_->count; });
    EXPECT_EQ(run("press Canvas/Send"), Json({{"ok", true}}));
    EXPECT_EQ(recorder_->count, 6);
    button.setEnabled(false);
    EXPECT_EQ(run("press Canvas/Send"), Json({{"error", "button 'Canvas/Send' is disabled"}}));
    EXPECT_EQ(run("press Room/Bar"), Json({{"error", "no button at 'Room/Bar'"}}));
    EXPECT_EQ(run("press Canvas/Nope"), Json({{"error", "no object at path 'Canvas/Nope'"}}));
    EXPECT_EQ(recorder_->count, 6);
}

TEST(ConsoleSplitTest, QuotesKeepSpacesInsideOneWord) {
    std::string error;
    EXPECT_EQ(Console::split(R"(press "Canvas/Send button"  now)", error),
              (std::vector<std::string>{"press", "Canvas/Send button", "now"}));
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
    void describe(engine::Fields& fields) override {
        fields.op("kilepes", [this] { engine().quit(); });
    }
};

TEST_F(ConsoleTest, TheGamesOwnQuitEndsTheConsoleAndQuitSavesThePreferences) {
    engine_->createObject("Exit").addComponent<Quitter>();
    EXPECT_FALSE(console_.quitting());
    EXPECT_EQ(run("call Exit Quitter kilepes"), Json({{"ok", true}}));
    EXPECT_TRUE(console_.quitting());

    engine_->prefs().setString("toys", "elephant");
    EXPECT_EQ(run("quit"), Json({{"ok", true}}));
    EXPECT_TRUE(std::filesystem::exists(engine_.dataDir() / "prefs.json"));
}

TEST_F(ConsoleTest, GetAnswersInTheOrderAsked) {
    EXPECT_EQ(console_.execute("get Room/Bar Recorder target label count"),
              R"({"target":"Room","label":"bar","count":0})");
}

}  // namespace
