/*
 * Checks how click actions written in a scene file are bound to components, run, refused at load
 * and kept from running. Most tests write a scene as JSON into the fixture's assets folder, load
 * it, and then reach the button and the Recorder it calls by their paths. Clicks come in through
 * UiPointer::press on an object, UiPointer::tap at a screen point, or onClick().invoke() on the
 * button itself. A scene has to be written before it is loaded, and the send() and brain() helpers
 * work only while such a scene is in place.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/UiPointer.h"
#include "support/Recorder.h"

using engine::UiPointer;

namespace {

// Loads another scene from a click, the way a scene-navigation button does.
class SceneSwitch : public engine::Component {
    ENGINE_COMPONENT(SceneSwitch)
  public:
    // The table is a function-local static, built on the first call and shared by later ones.
    // "Load" is the name an action gives as its "operation"; the lambda takes a text, so the
    // action supplies the scene's name as its "argument".
    static const engine::FieldTable& fields() {
        static const engine::FieldTable table = engine::FieldTable::of<SceneSwitch>().op(
            "Load", [](SceneSwitch& s, const std::string& scene) { s.engine().loadScene(scene); });
        return table;
    }
};

class ButtonTest : public ui_test::UiFixture {
  protected:
    // Scene files name components by type, so both types are registered before a test loads
    // anything.
    ButtonTest() {
        engine_->registry().add<Recorder>();
        engine_->registry().add<SceneSwitch>();
    }

    // A scene with a canvas holding one button with the given click actions, and a Recorder to call.
    void writeScene(const std::string& name, const std::string& actions) {
        // The actions are pasted in unquoted as the value of "onClick", so the caller passes a
        // complete JSON value: "[]" makes a button without actions, and a bad-binding case can
        // pass something that is no list.
        assets_.write("scenes/" + name + ".json", R"({"objects": [
            {"name": "Brain", "components": [{"type": "Recorder", "label": "brain"}, {"type": "SceneSwitch"}]},
            {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
                {"name": "Send", "components": [{"type": "UiRect"}, {"type": "Image"},
                                                {"type": "Button", "onClick": )" +
                                                      actions + R"(}]}]}]})");
    }

    // Looked up again on each call, so no reference is kept across a scene change. The results are
    // dereferenced unchecked: the scene must hold the object and the component.
    engine::Button& send() { return *engine_->findByPath("Canvas/Send")->getComponent<engine::Button>(); }
    Recorder& brain() { return *engine_->findByPath("Brain")->getComponent<Recorder>(); }
};

// One click makes the count 6: Bump adds 1 and Add adds 5.
TEST_F(ButtonTest, AuthoredActionsCallOperationsByNameThenListenersRun) {
    writeScene("Room", R"([{"target": "Brain", "component": "Recorder", "operation": "Bump"},
                           {"target": "Brain", "component": "Recorder", "operation": "Add", "argument": "5"}])");
    ASSERT_TRUE(engine_->loadScene("Room"));
    ASSERT_EQ(logged(engine::LogLevel::Error), "");
    std::vector<int> seen;
    // Notes the count at the moment the listener runs. Seeing 6 here proves that both authored
    // actions came first, and the -1 after it shows that listeners keep the order they were added
    // in.
    send().onClick().add([&] { seen.push_back(brain().count); });
    send().onClick().add([&] { seen.push_back(-1); });

    EXPECT_EQ(UiPointer::press(*engine_->findByPath("Canvas/Send")), "");
    EXPECT_EQ(brain().count, 6);
    EXPECT_EQ(seen, (std::vector<int>{6, -1}));
    // A tap in the middle of the screen lands on the button too (it sits at the canvas centre).
    EXPECT_TRUE(UiPointer::tap(*engine_, {1366, 1024}));
    // The second click adds another 6, and the two listeners add two more entries to seen, which
    // makes the 4 checked at the end.
    EXPECT_EQ(brain().count, 12);

    // Clears the authored actions along with the listeners: the invoke after it changes neither
    // the count nor seen.
    send().onClick().removeAll();
    send().onClick().invoke();
    EXPECT_EQ(brain().count, 12);
    EXPECT_EQ(seen.size(), 4u);
}

// A binding is checked when the scene loads, not at the first click, so a typing mistake shows up
// without anyone pressing the button.
TEST_F(ButtonTest, BadBindingsAreLoadErrorsNamingThePlace) {
    // Each case pairs a value for "onClick" with a part of the message it must give. They go
    // through the steps of binding: finding the target, its component and its operation, then
    // matching the argument, then the shape of the JSON itself.
    const std::pair<const char*, const char*> cases[] = {
        {R"([{"target": "Nobody", "component": "Recorder", "operation": "Bump"}])",
         "no object at path 'Nobody'"},
        {R"([{"component": "Recorder", "operation": "Bump"}])", "a click action needs a \"target\" object"},
        {R"([{"target": "Brain", "component": "Missing", "operation": "Bump"}])",
         "object 'Brain' has no Missing"},
        {R"([{"target": "Brain", "component": "Recorder", "operation": "Jump"}])",
         "Recorder has no operation Jump"},
        {R"([{"target": "Brain", "component": "Recorder", "operation": "Add"}])",
         "Add needs an \"argument\""},
        {R"([{"target": "Brain", "component": "Recorder", "operation": "Bump", "argument": ""}])",
         "Bump takes no \"argument\""},
        {R"([{"target": "Brain", "component": "Recorder", "operation": "Bump", "delay": 1}])",
         "unknown key 'delay' in a click action"},
        {R"([{"target": "Brain", "component": "Recorder", "operation": 3}])",
         "a click action needs a text \"operation\""},
        {R"({"target": "Brain"})", "expected a list"},
    };
    for (const auto& [actions, message] : cases) {
        writeScene("Bad", actions);
        // A new engine for each case keeps the log and the objects of one bad scene out of the
        // next. The registry belongs to the engine, so the components are registered again.
        testing_support::TestEngine fresh(assets_.path());
        fresh->registry().add<Recorder>();
        fresh->registry().add<SceneSwitch>();
        fresh->loadScene("Bad");
        std::string error;
        for (const auto& line : fresh->log().take()) {
            error += line.text;
        }
        // The place is part of the message: the button is the third component of its object, which
        // is index 2 counted from zero.
        EXPECT_NE(error.find("components[2] (Button): field 'onClick': "), std::string::npos) << error;
        EXPECT_NE(error.find(message), std::string::npos) << actions << "\n  gave: " << error;
        // After a step no root object is left, so a scene with a bad binding is not kept half
        // loaded.
        fresh.step();
        EXPECT_TRUE(fresh->roots().empty());
    }
}

// A click works through the list as it stood when the click began. Were the live list walked
// instead, emptying it from the first listener would lose "second" or break the walk.
TEST_F(ButtonTest, AClickRunsWhatWasThereWhenItCame) {
    writeScene("Room", "[]");
    ASSERT_TRUE(engine_->loadScene("Room"));
    std::vector<std::string> ran;
    // The menu's way: a button's action empties the list it is in and gives it a new action.
    send().onClick().add([&] {
        ran.push_back("first");
        send().onClick().removeAll();
        send().onClick().add([&] { ran.push_back("new"); });
    });
    send().onClick().add([&] { ran.push_back("second"); });
    send().onClick().invoke();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
    // By now the list holds just the listener added during the first click, so one entry joins the
    // two from before.
    send().onClick().invoke();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "new"}));
}

// The first action replaces the scene that holds the button and both targets while the click is
// still running. The second action then has nothing to call: it is passed over with a warning that
// names the button and the operation.
TEST_F(ButtonTest, AClickThatReplacesTheSceneFinishesSafely) {
    writeScene("Room",
               R"([{"target": "Brain", "component": "SceneSwitch", "operation": "Load", "argument": "Other"},
                           {"target": "Brain", "component": "Recorder", "operation": "Bump"}])");
    assets_.write("scenes/Other.json", R"({"objects": [{"name": "Elsewhere"}]})");
    ASSERT_TRUE(engine_->loadScene("Room"));
    // Pressed between frames, as the console does: the scene is replaced at once, under the click.
    EXPECT_EQ(UiPointer::press(*engine_->findByPath("Canvas/Send")), "");
    EXPECT_NE(engine_->findByPath("Elsewhere"), nullptr);
    EXPECT_EQ(engine_->findByPath("Canvas"), nullptr);
    EXPECT_NE(
        logged(engine::LogLevel::Warning).find("click on 'Canvas/Send': the target of Recorder.Bump is gone"),
        std::string::npos);
}

// Each case breaks one condition for reaching the button, expects press to name it, then mends it
// and expects a click. Two nested canvases show that the message names the one that is hidden, be
// it the nearer or the outer.
TEST_F(ButtonTest, PressingAButtonThatATapCouldNotReachSaysWhy) {
    engine::Object& outer = canvas("Outer");
    engine::Object& inner = engine_->createObject("Inner", &outer);
    inner.addComponent<engine::Canvas>();
    engine::Object& group = engine_->createObject("Group", &inner);
    button(group, "Go", {0.5f, 0.5f}, {100, 100});
    engine::Object& loose = engine_->createObject("Loose");
    loose.addComponent<engine::Button>();
    engine::Object& go = *engine_->findByPath("Outer/Inner/Group/Go");

    // The cases share the same objects, so each mend has to undo its spoil fully; otherwise the
    // next case would report the wrong problem.
    struct Case {
        const char* name;
        std::function<void()> spoil;
        std::function<void()> mend;
        std::string problem;
    };
    // The fade case adds a FadeGroup and mends by disabling it, not removing it: a disabled group
    // no longer fades what is below it. Running that case twice would add a second group.
    const Case cases[] = {
        {"inactive parent", [&] { group.setActive(false); }, [&] { group.setActive(true); },
         "button 'Outer/Inner/Group/Go' is switched off"},
        {"disabled", [&] { go.getComponent<engine::Button>()->setEnabled(false); },
         [&] { go.getComponent<engine::Button>()->setEnabled(true); },
         "button 'Outer/Inner/Group/Go' is disabled"},
        {"hidden outer canvas", [&] { outer.getComponent<engine::Canvas>()->setEnabled(false); },
         [&] { outer.getComponent<engine::Canvas>()->setEnabled(true); },
         "button 'Outer/Inner/Group/Go' is on the hidden canvas 'Outer'"},
        {"hidden inner canvas", [&] { inner.getComponent<engine::Canvas>()->setEnabled(false); },
         [&] { inner.getComponent<engine::Canvas>()->setEnabled(true); },
         "button 'Outer/Inner/Group/Go' is on the hidden canvas 'Outer/Inner'"},
        {"faded out", [&] { group.addComponent<engine::FadeGroup>().setAlpha(0.0f); },
         [&] { group.getComponent<engine::FadeGroup>()->setEnabled(false); },
         "button 'Outer/Inner/Group/Go' is faded out"},
    };
    for (const Case& c : cases) {
        c.spoil();
        EXPECT_EQ(UiPointer::press(go), c.problem) << c.name;
        c.mend();
        EXPECT_EQ(UiPointer::press(go), "") << c.name;
    }
    // One click for each case, from the press after mending. A spoiled press that clicked all the
    // same would make the number too high.
    EXPECT_EQ(clicks.size(), std::size(cases));
    EXPECT_EQ(UiPointer::press(outer), "no button at 'Outer'");
    EXPECT_EQ(UiPointer::press(loose), "button 'Loose' is not on a canvas");
}

}  // namespace
