#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Sequence.h"
#include "support/Recorder.h"
#include "support/TestEngine.h"

using testing_support::TestEngine;

namespace {

class LifecycleTest : public ::testing::Test {
  protected:
    void SetUp() override { Recorder::journal().clear(); }

    Recorder& recorder(const std::string& label, engine::Object* parent = nullptr) {
        engine::Object& o = engine_->createObject(label, parent);
        Recorder& r = o.addComponent<Recorder>();
        r.label = label;
        return r;
    }

    std::vector<std::string> take() {
        auto out = Recorder::journal();
        Recorder::journal().clear();
        return out;
    }

    TestEngine engine_;
};

TEST_F(LifecycleTest, FrameRunsItsPhasesInOrder) {
    recorder("a");
    take();  // the creation step ran with an empty label
    engine_.step(1, 0.02f);
    EXPECT_EQ(take(), (std::vector<std::string>{"a:start", "a:fixed", "a:update", "a:animate", "a:late"}));
}

TEST_F(LifecycleTest, PhysicsStepsFollowTheAccumulatedTime) {
    recorder("a");
    engine_.step(1, 0.01f);  // 0.01 s: no physics step yet
    engine_.step(1, 0.01f);  // 0.02 s: one
    engine_.step(1, 0.05f);  // 0.07 s: two more, 0.01 s left over
    int fixed = 0;
    for (const auto& line : take()) {
        fixed += line == "a:fixed";
    }
    EXPECT_EQ(fixed, 3);
}

// A component made during a frame has its creation step at once and starts on the next frame.
class Spawner : public engine::Component {
    ENGINE_COMPONENT(Spawner)
  public:
    void update() override {
        if (!spawned) {
            spawned = true;
            Recorder& r = object().engine().createObject("child").addComponent<Recorder>();
            r.label = "child";
            Recorder::journal().push_back("spawned");
        }
    }
    bool spawned = false;
};

TEST_F(LifecycleTest, ObjectCreatedDuringAFrameStartsOnTheNext) {
    engine_->createObject("spawner").addComponent<Spawner>();
    engine_.step(1, 0.005f);
    EXPECT_EQ(take(), (std::vector<std::string>{":awake", "spawned"}));
    engine_.step(1, 0.005f);
    EXPECT_EQ(take(),
              (std::vector<std::string>{"child:start", "child:update", "child:animate", "child:late"}));
}

// The engine calls a kind only for the steps it has, wherever in its family of classes they are
// written: a step written in a base class counts for the kind, and the steps run in creation order
// across kinds that have them and kinds that do not.
class LateInBase : public engine::Component {
  public:
    void lateUpdate() override { Recorder::journal().push_back(object().name() + ":late"); }
};
class UpdateOnTop : public LateInBase {
    ENGINE_COMPONENT(UpdateOnTop)
  public:
    void fixedUpdate() override { Recorder::journal().push_back(object().name() + ":fixed"); }
};
class NoSteps : public engine::Component {
    ENGINE_COMPONENT(NoSteps)
};

TEST_F(LifecycleTest, EachKindRunsTheStepsItHasWhereverTheyAreWritten) {
    engine_->createObject("quiet").addComponent<NoSteps>();
    engine_->createObject("mixed").addComponent<UpdateOnTop>();
    recorder("a");
    take();
    engine_.step(1, 0.02f);
    EXPECT_EQ(take(), (std::vector<std::string>{"a:start", "mixed:fixed", "a:fixed", "a:update", "a:animate",
                                                "mixed:late", "a:late"}));
    EXPECT_EQ(engine::Component::stepsOf<NoSteps>(), 0u);
}

TEST_F(LifecycleTest, InactiveObjectsRunNoStepsUntilSwitchedOn) {
    Recorder& r = recorder("a");
    r.object().setActive(false);
    engine_.step(2, 0.01f);
    EXPECT_EQ(take(), (std::vector<std::string>{":awake", "a:disable"}));
    r.object().setActive(true);
    engine_.step(1, 0.01f);
    EXPECT_EQ(take().front(), "a:start");
}

TEST_F(LifecycleTest, SwitchingAParentOffSwitchesOffActiveChildrenOnly) {
    Recorder& parent = recorder("p");
    Recorder& on = recorder("on", &parent.object());
    Recorder& off = recorder("off", &parent.object());
    off.object().setActive(false);
    take();
    parent.object().setActive(false);
    EXPECT_EQ(take(), (std::vector<std::string>{"p:disable", "on:disable"}));
    EXPECT_FALSE(on.isActiveAndEnabled());
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrame) {
    Recorder& r = recorder("a");
    engine::Ref<engine::Object> ref(r.object().shared_from_this());
    engine_.step();
    engine_->destroy(r.object());
    ASSERT_TRUE(ref);  // still there until the frame ends
    EXPECT_EQ(engine_->findByPath("a"), nullptr);
    engine_.step();
    EXPECT_FALSE(ref);
    EXPECT_TRUE(engine_->roots().empty());
}

TEST_F(LifecycleTest, DestroyAfterADelayCountsGameTime) {
    Recorder& r = recorder("a");
    engine::Ref<engine::Object> ref(r.object().shared_from_this());
    engine_->destroy(r.object(), 0.1f);
    engine_.step(4, 0.02f);
    EXPECT_TRUE(ref);
    engine_.step(1, 0.02f);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, SequencesResumeAfterTheFrameStepInGameTime) {
    Recorder& r = recorder("a");
    engine_.step();
    take();
    r.startSequence().wait(0.04f).then([] { Recorder::journal().push_back("first"); }).wait(0.02f).then([] {
        Recorder::journal().push_back("second");
    });
    engine_.step(1, 0.02f);
    EXPECT_EQ(take(), (std::vector<std::string>{"a:fixed", "a:update", "a:animate", "a:late"}));
    engine_.step(1, 0.02f);
    EXPECT_EQ(take(), (std::vector<std::string>{"a:fixed", "a:update", "first", "a:animate", "a:late"}));
    engine_.step(1, 0.02f);
    EXPECT_EQ(take(), (std::vector<std::string>{"a:fixed", "a:update", "second", "a:animate", "a:late"}));
}

TEST_F(LifecycleTest, AZeroWaitStillWaitsForTheNextFrame) {
    Recorder& r = recorder("a");
    int runs = 0;
    r.startSequence().then([&] { ++runs; }).then([&] { ++runs; });
    EXPECT_EQ(runs, 0);
    engine_.step();
    EXPECT_EQ(runs, 1);
    engine_.step();
    EXPECT_EQ(runs, 2);
}

TEST_F(LifecycleTest, SequencesStopWithTheirObjectAndWhenCancelled) {
    Recorder& a = recorder("a");
    Recorder& b = recorder("b");
    int ranA = 0;
    int ranB = 0;
    a.startSequence().wait(0.05f).then([&] { ++ranA; });
    b.startSequence().wait(0.05f).then([&] { ++ranB; });
    engine_->destroy(a.object());
    b.cancelSequences();
    engine_.step(10, 0.02f);
    EXPECT_EQ(ranA, 0);
    EXPECT_EQ(ranB, 0);
    EXPECT_EQ(engine_->scheduler().pendingFor(b), 0u);
}

TEST_F(LifecycleTest, FindByTagAndKindSkipInactiveObjects) {
    Recorder& hidden = recorder("hidden");
    hidden.object().setTag("toy");
    hidden.object().setActive(false);
    Recorder& shown = recorder("shown");
    shown.object().setTag("toy");
    EXPECT_EQ(engine_->findWithTag("toy"), &shown.object());
    EXPECT_EQ(engine_->find<Recorder>(), &shown);
    EXPECT_EQ(engine_->findComponent("Recorder"), &shown);
    EXPECT_EQ(engine_->findWithTag("none"), nullptr);
}

TEST_F(LifecycleTest, PathsNameObjectsFromTheSceneRoot) {
    Recorder& room = recorder("Room");
    Recorder& bar = recorder("Bar", &room.object());
    EXPECT_EQ(bar.object().path(), "Room/Bar");
    EXPECT_EQ(engine_->findByPath("Room/Bar"), &bar.object());
    EXPECT_EQ(engine_->findByPath("Room/Nothing"), nullptr);
    EXPECT_EQ(engine_->findByPath(""), nullptr);
}

}  // namespace

namespace {

// Switches another object off in its start step, as a controller hides a panel at the start.
class Hider : public engine::Component {
    ENGINE_COMPONENT(Hider)
  public:
    void start() override { victim->setActive(false); }
    engine::Object* victim = nullptr;
};

// Loads another scene from its creation step, which happens while its own file is still loading.
class SceneSwitcher : public engine::Component {
    ENGINE_COMPONENT(SceneSwitcher)
  public:
    void awake() override { engine().loadScene("Menu"); }
};

TEST_F(LifecycleTest, AComponentSwitchedOffBeforeItsStartStartsWhenSwitchedOnAgain) {
    // The hider starts first, so the recorder is switched off before its own start step.
    Hider& hider = engine_->createObject("hider").addComponent<Hider>();
    Recorder& hidden = recorder("hidden");
    hider.victim = &hidden.object();
    engine_.step();
    take();
    hidden.object().setActive(true);
    engine_.step();
    EXPECT_EQ(take().front(), "hidden:start");
}

TEST_F(LifecycleTest, SwitchingOffAndDestroyingRunTheSwitchOffStepAndEndSequences) {
    Recorder& switched = recorder("switched");
    Recorder& destroyed = recorder("destroyed");
    int ran = 0;
    switched.startSequence().wait(0.02f).then([&] { ++ran; });
    destroyed.startSequence().wait(0.02f).then([&] { ++ran; });
    take();
    switched.object().setActive(false);
    engine_->destroy(destroyed.object());
    EXPECT_EQ(take(), (std::vector<std::string>{"switched:disable", "destroyed:disable"}));
    // A sequence started by a component on its way out never runs either.
    destroyed.startSequence().then([&] { ++ran; });
    engine_.step(5, 0.02f);
    EXPECT_EQ(ran, 0);
}

TEST(Lifecycle, ASceneLoadDuringALoadWaitsForTheLoadToEnd) {
    // A scene that loads with the engine's components alone: a refused one would leave the room be.
    testing_support::TempDir assets;
    std::filesystem::create_directories(assets / "scenes");
    std::ofstream(assets / "scenes/Menu.json") << R"({"objects": [{"name": "Fresh"}]})";
    TestEngine engine(assets.path());
    Recorder::journal().clear();
    engine::Object& keeper = engine->createObject("keeper");
    engine->beginLoad();
    keeper.addComponent<SceneSwitcher>();
    engine->createObject("sibling").addComponent<Recorder>().label = "sibling";
    engine->endLoad();
    // The switch came after every creation step of the load had run, and switched them off.
    EXPECT_EQ(Recorder::journal(), (std::vector<std::string>{"sibling:awake", "sibling:disable"}));
    EXPECT_EQ(engine->findByPath("sibling"), nullptr);
    EXPECT_NE(engine->findByPath("Fresh"), nullptr);
}

TEST_F(LifecycleTest, ALongFrameRunsABoundedNumberOfPhysicsSteps) {
    recorder("a");
    engine_.step(1, 100.0f);
    int fixed = 0;
    for (const auto& line : take()) {
        fixed += line == "a:fixed";
    }
    EXPECT_EQ(fixed, 17);
}

}  // namespace

// Asks, from its frame step, for a step after the drawing that destroys its own object and asks for
// one more such step, as work that reads the drawn frame might.
class AfterDrawingAsker : public engine::Component {
    ENGINE_COMPONENT(AfterDrawingAsker)
  public:
    void update() override {
        Recorder::journal().push_back("update");
        engine::Engine& engine = object().engine();
        engine.afterDrawing([this, &engine] {
            Recorder::journal().push_back("after drawing");
            engine.destroy(object());
            engine.afterDrawing([] { Recorder::journal().push_back("asked after drawing"); });
        });
    }
};

TEST_F(LifecycleTest, StepsAfterTheDrawingRunOnceBetweenTheDrawingAndTheRemovals) {
    engine::Object& asker = engine_->createObject("asker");
    asker.addComponent<AfterDrawingAsker>();
    engine::Ref<engine::Object> ref(asker.shared_from_this());
    engine_->frame(1.0f / 60.0f, [] { Recorder::journal().push_back("drawing"); });
    // The object the step destroyed goes at this frame's end, after the step; the step asked for by the
    // step waits for the next frame's drawing.
    EXPECT_EQ(take(), (std::vector<std::string>{"update", "drawing", "after drawing"}));
    EXPECT_FALSE(ref);
    engine_->frame(1.0f / 60.0f, [] { Recorder::journal().push_back("drawing"); });
    EXPECT_EQ(take(), (std::vector<std::string>{"drawing", "asked after drawing"}));
    // Without drawing (headless), they run where the drawing would be.
    engine_->afterDrawing([] { Recorder::journal().push_back("headless"); });
    engine_.step();
    EXPECT_EQ(take(), (std::vector<std::string>{"headless"}));
}
