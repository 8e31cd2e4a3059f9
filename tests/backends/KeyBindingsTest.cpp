/*
 * Checks how a JSON object of key names becomes key bindings, and how these act when keys go down,
 * stay down and come up. A press calls a component's operation or taps a button at once; frame()
 * then turns the time a key is held into repeated calls or into the touches of a finger, until the
 * key is released. Problems in a binding are reported as an error text or a log line, and the game
 * goes on. Most tests count calls on one Recorder, and read the log with take(), which also
 * empties it.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "platform/backends/KeyBindings.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"
#include "support/Recorder.h"
#include "support/TestEngine.h"

namespace {

using engine::Json;
using engine::KeyBindings;

// Like SDL's key names, whatever their case.
bool knownKey(std::string_view name) {
    // Holds just the keys these tests bind, in lower case, since the name is lowered before the
    // lookup.
    static const std::set<std::string, std::less<>> names{"space", "left", "right", "escape", "h", "f"};
    std::string lower(name);
    for (char& c : lower) {
        // The inner cast matters: tolower is undefined for a negative char, which a byte above 127
        // can be.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return names.count(lower) > 0;
}

// One file to refuse. The name becomes part of the test's name, so it must be unique and made of
// letters and digits.
struct BadFile {
    const char* name;
    const char* json;
    const char* error;  // a part of the message
};

class KeyBindingsRefuses : public testing::TestWithParam<BadFile> {};

TEST_P(KeyBindingsRefuses, NamingTheKeyAndTheProblem) {
    std::string error;
    // The text of each case is well-formed JSON, so the refusal comes from the bindings' own rules
    // and not from the parser.
    EXPECT_FALSE(KeyBindings::fromJson(Json::parse(GetParam().json), knownKey, error));
    EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
}

// Each case breaks one rule, and the expected text is only the telling part of the message. In the
// last case "Space" and "space" are two different members to JSON; they clash only because key
// names ignore case.
INSTANTIATE_TEST_SUITE_P(
    Files, KeyBindingsRefuses,
    testing::Values(
        BadFile{"NotAnObject", R"([])", "an object of key names"},
        BadFile{"UnknownKeyName", R"({"Spcae": {"drag": [1, 0]}})", "\"Spcae\" is not a key name"},
        BadFile{"BindingNotAnObject", R"({"Space": 3})", "\"Space\" expected an object"},
        BadFile{"DragAndOperation", R"({"Space": {"drag": [1, 0], "component": "A", "operation": "B"}})",
                "only one of"},
        BadFile{"Nothing", R"({"Space": {}})",
                "needs \"drag\", \"press\", or \"component\" and \"operation\""},
        BadFile{"PressAndDrag", R"({"Escape": {"press": ["A"], "drag": [1, 0]}})", "only one of"},
        BadFile{"PressOfNothing", R"({"Escape": {"press": []}})", "list of object paths"},
        BadFile{"PressOfANumber", R"({"Escape": {"press": ["A", 3]}})", "list of object paths"},
        BadFile{"ComponentWithoutOperation", R"({"Space": {"component": "A"}})", "needs both"},
        BadFile{"DragOfOneNumber", R"({"Left": {"drag": [1]}})", "[x, y]"},
        BadFile{"DragWithArgument", R"({"Left": {"drag": [1, 0], "argument": "x"}})",
                "goes with an operation"},
        BadFile{"PressWithArgument", R"({"Escape": {"press": ["A"], "argument": "x"}})",
                "goes with an operation"},
        BadFile{"EmptyOperation", R"({"Space": {"component": "A", "operation": ""}})", "not empty"},
        BadFile{"UnknownField", R"({"Space": {"component": "A", "operation": "B", "speed": 2}})",
                "unknown key \"speed\""},
        BadFile{"RepeatOfADrag", R"({"Left": {"drag": [1, 0], "repeat": 0.3}})",
                "\"repeat\" goes with an operation"},
        BadFile{"RepeatOfAPress", R"({"Escape": {"press": ["A"], "repeat": 0.3}})", "goes with an operation"},
        BadFile{"RepeatTooFast", R"({"Left": {"component": "A", "operation": "B", "repeat": 0.001}})",
                "at least"},
        BadFile{"RepeatNotANumber", R"({"Left": {"component": "A", "operation": "B", "repeat": "often"}})",
                "number of seconds"},
        BadFile{"SameKeyTwice", R"({"Space": {"drag": [1, 0]}, "space": {"drag": [2, 0]}})", "bound twice"}),
    [](const testing::TestParamInfo<BadFile>& p) { return p.param.name; });

class KeyBindingsPress : public testing::Test {
  protected:
    // Parses bindings that are expected to be good. If they are not, the test is marked failed and
    // goes on with empty bindings, so nothing dereferences a missing value.
    KeyBindings bindings(const char* json) {
        std::string error;
        std::optional<KeyBindings> keys = KeyBindings::fromJson(Json::parse(json), knownKey, error);
        EXPECT_TRUE(keys) << error;
        return keys.value_or(KeyBindings{});
    }

    testing_support::TestEngine engine;
    // Declared after the engine because it is initialised from it; the engine owns the component.
    // Bindings find it by its kind, "Recorder", not by the object's name.
    Recorder& recorder = engine->createObject("Probe").addComponent<Recorder>();
};

TEST_F(KeyBindingsPress, CallsTheOperationOfTheComponentOfThatKind) {
    // Two bumps of 1 and one Add of 5 make the 7 below. The argument is text in the file, and the
    // operation turns it into a number.
    KeyBindings keys = bindings(R"({"Space": {"component": "Recorder", "operation": "Bump"},
                                    "H": {"component": "Recorder", "operation": "Add", "argument": "5"}})");
    keys.pressed(*engine, "Space");
    keys.pressed(*engine, "space");  // names match whatever their case
    keys.pressed(*engine, "H");
    EXPECT_EQ(recorder.count, 7);
    keys.pressed(*engine, "Escape");  // unbound: nothing
    EXPECT_EQ(recorder.count, 7);
}

TEST_F(KeyBindingsPress, LogsWhatItCannotCallAndGoesOn) {
    struct Case {
        const char* json;
        const char* logged;
    };
    // All of these parse: whether the component, the operation and its argument fit is found out
    // only at the press. The engine here has a Recorder but no GameController.
    const Case cases[] = {
        {R"({"Space": {"component": "GameController", "operation": "Boxolas"}})", "no active GameController"},
        {R"({"Space": {"component": "Recorder", "operation": "Jump"}})", "has no operation Jump"},
        {R"({"Space": {"component": "Recorder", "operation": "Add"}})", "Add needs an argument"},
        {R"({"Space": {"component": "Recorder", "operation": "Bump", "argument": "1"}})",
         "takes no argument"},
        {R"({"Space": {"component": "Recorder", "operation": "Add", "argument": "many"}})", "Add"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        KeyBindings keys = bindings(c.json);
        // Throws away what was logged before, so that the count below is of this press alone.
        engine->log().take();
        keys.pressed(*engine, "Space");
        const std::vector<engine::LogLine> lines = engine->log().take();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].text.find(c.logged), std::string::npos) << lines[0].text;
        EXPECT_NE(lines[0].text.find("key Space"), std::string::npos) << lines[0].text;
        // A call that fails must leave the component untouched.
        EXPECT_EQ(recorder.count, 0);
    }
}

TEST_F(KeyBindingsPress, HeldDragKeysAddUpUntilReleased) {
    // With both held, (900, 10) and (-900, 0) add up to (0, 10). Releasing Left leaves Right's
    // drag, still held, which releaseAll() then ends.
    KeyBindings keys = bindings(R"({"Left": {"drag": [-900, 0]}, "Right": {"drag": [900, 10]}})");
    EXPECT_EQ(keys.heldDrag(), glm::vec2(0.0f));
    keys.pressed(*engine, "Right");
    EXPECT_EQ(keys.heldDrag(), glm::vec2(900, 10));
    keys.pressed(*engine, "Left");
    EXPECT_EQ(keys.heldDrag(), glm::vec2(0, 10));
    keys.released("left");
    EXPECT_EQ(keys.heldDrag(), glm::vec2(900, 10));
    keys.releaseAll();
    EXPECT_EQ(keys.heldDrag(), glm::vec2(0.0f));
}

TEST_F(KeyBindingsPress, AHeldRepeatingKeyCallsAgainAtItsPaceUntilReleased) {
    KeyBindings keys = bindings(R"({"Right": {"component": "Recorder", "operation": "Bump", "repeat": 0.25},
                                    "Space": {"component": "Recorder", "operation": "Bump"}})");
    const glm::vec2 screen(800, 600);
    keys.pressed(*engine, "Right");
    EXPECT_EQ(recorder.count, 1);  // at once, as it goes down
    struct Step {
        float dt;
        int count;
    };
    // With a pace of 0.25 s the second call comes at 0.3 s. The extra 0.05 s counts towards the
    // next, so 0.2 s later the third comes. The long frame of 0.9 s spans several paces but makes
    // only one call, and the short frame after it makes another straight away.
    const Step steps[] = {{0.1f, 1}, {0.1f, 1}, {0.1f, 2}, {0.2f, 3}, {0.1f, 3}, {0.9f, 4}, {0.05f, 5}};
    for (const Step& s : steps) {
        EXPECT_TRUE(keys.frame(*engine, s.dt, screen).empty());  // no finger: it drags nothing
        EXPECT_EQ(recorder.count, s.count);
    }
    // A whole second after the release adds nothing, so letting go also drops any call still due.
    keys.released("Right");
    keys.frame(*engine, 1.0f, screen);
    EXPECT_EQ(recorder.count, 5);

    keys.pressed(*engine, "Space");  // without a pace: once per press, however long it is held
    keys.frame(*engine, 1.0f, screen);
    EXPECT_EQ(recorder.count, 6);
}

TEST_F(KeyBindingsPress, ADragKeyMovesItsOwnFingerFromTheMiddleAndLiftsItWhenReleased) {
    KeyBindings keys = bindings(R"({"Left": {"drag": [-900, 0]}})");
    const glm::vec2 screen(800, 600);
    keys.pressed(*engine, "Left");
    // The first frame only puts the finger down in the middle, half of 800 by 600, without moving
    // it.
    std::vector<engine::Touch> touches = keys.frame(*engine, 0.1f, screen);
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].fingerId, KeyBindings::kKeyFinger);
    EXPECT_EQ(touches[0].phase, engine::TouchPhase::Began);
    EXPECT_EQ(touches[0].position, glm::vec2(400, 300));
    touches = keys.frame(*engine, 0.1f, screen);
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].phase, engine::TouchPhase::Moved);
    // The drag is a speed in pixels per second: -900 over 0.1 s moves the finger by -90.
    EXPECT_NEAR(touches[0].deltaPosition.x, -90.0f, 1e-3f);
    keys.released("Left");
    // The lift is reported by the next frame after the release, and only once; the frame after
    // that has no touch left.
    touches = keys.frame(*engine, 0.1f, screen);
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].phase, engine::TouchPhase::Ended);
    EXPECT_TRUE(keys.frame(*engine, 0.1f, screen).empty());
}

// One key for a panel's close button while it shows and its open button otherwise.
TEST_F(KeyBindingsPress, TapsTheFirstOfItsButtonsThatCanBeTapped) {
    engine->input().setScreenSize({800, 600});
    // Builds a canvas with one button that counts its clicks. The counter is held by reference, so
    // it must outlive the presses. The canvas is returned so that a test can hide it.
    auto button = [&](const char* canvasName, int& clicks) -> engine::Canvas& {
        engine::Object& canvas = engine->createObject(canvasName);
        auto& c = canvas.addComponent<engine::Canvas>();
        engine::Object& b = engine->createObject("Button", &canvas);
        b.addComponent<engine::UiRect>();
        b.addComponent<engine::Image>();
        b.addComponent<engine::Button>().onClick().add([&clicks] { ++clicks; });
        return c;
    };
    int closes = 0;
    int opens = 0;
    engine::Canvas& panel = button("Panel", closes);
    button("Opener", opens);
    KeyBindings keys = bindings(R"({"Escape": {"press": ["Panel/Button", "Opener/Button"]}})");
    // Both buttons can be tapped now, so the order in the list decides, and one press taps just
    // one of them.
    keys.pressed(*engine, "Escape");
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(opens, 0);
    panel.setEnabled(false);  // the panel is hidden: its button cannot be tapped
    keys.pressed(*engine, "Escape");
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(opens, 1);
    // Passing over a hidden button is normal use and logs nothing; only when no button in the list
    // can be tapped is there a line, as below.
    EXPECT_TRUE(engine->log().take().empty());

    KeyBindings elsewhere = bindings(R"({"Escape": {"press": ["Menu/Nothing"]}})");
    elsewhere.pressed(*engine, "Escape");
    const std::vector<engine::LogLine> lines = engine->log().take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].text.find("none of its buttons"), std::string::npos) << lines[0].text;
}

TEST_F(KeyBindingsPress, TheShippedBindingsTurnTheRingSendAndOpenTheMenu) {
    // Reads the real file from the engine's assets, so a change to the shipped keys has to be
    // matched here.
    const KeyBindings keys = KeyBindings::load(*engine, "input.json", knownKey);
    EXPECT_TRUE(engine->log().take().empty());
    // binding() gives null for a key that isn't bound, hence the asserts before each use.
    ASSERT_TRUE(keys.binding("Space"));
    EXPECT_EQ(keys.binding("Space")->component, "GameController");
    EXPECT_EQ(keys.binding("Space")->operation, "Boxolas");
    ASSERT_TRUE(keys.binding("Left") && keys.binding("Right"));
    // Both arrows call the same operation, and the sign of the argument gives the direction.
    EXPECT_EQ(keys.binding("Left")->operation, "turnSlot");
    EXPECT_EQ(keys.binding("Left")->argument, "-1");
    EXPECT_EQ(keys.binding("Right")->argument, "1");
    // A pace above zero is what lets a held arrow go on turning.
    EXPECT_GT(keys.binding("Right")->repeat, 0.0f);
    ASSERT_TRUE(keys.binding("Escape"));
    EXPECT_FALSE(keys.binding("Escape")->press.empty());
}

TEST_F(KeyBindingsPress, ABrokenFileCostsOnlyTheKeyboard) {
    // A missing file still gives usable, empty bindings. Other lines may come before it in the
    // log, so only the last is checked for the summary.
    const KeyBindings keys = KeyBindings::load(*engine, "no-such-input.json", knownKey);
    EXPECT_EQ(keys.binding("Space"), nullptr);
    const std::vector<engine::LogLine> lines = engine->log().take();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().text.find("no key bindings"), std::string::npos) << lines.back().text;
}

}  // namespace
