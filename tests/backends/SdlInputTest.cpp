/*
 * Feeds hand-made SDL events to an SdlInput and checks the touches and key operations that come
 * out. Events go in through handle; the fixture's frame then calls beginFrame, which turns what
 * has gathered into the engine's touch list, so each call to frame moves the phases on by one
 * step. Key operations do not wait for that: they have run by the time handle returns. Mouse,
 * touch screen and drag keys share the one touch list and are told apart by finger id.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/backends/SdlInput.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"
#include "support/Recorder.h"
#include "support/TestEngine.h"

namespace {

using engine::SdlInput;
using engine::Touch;
using engine::TouchPhase;

// x and y are window points from the top left, as SDL counts them; the tests expect pixels from
// the bottom left in return.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.state = SDL_BUTTON_LMASK;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// x and y are fractions of the window from its top left, not points. The fixed device and id make
// a down, a motion and an up from this helper belong to one finger.
SDL_Event finger(Uint32 type, float x, float y, SDL_TouchID device = 7, SDL_FingerID id = 3) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.repeat = repeat;
    e.key.keysym.sym = sym;
    return e;
}

engine::KeyBindings keys() {
    std::string error;
    // The drag is a speed in pixels per second: a frame of 0.1 s moves the finger by 900 × 0.1 =
    // 90 pixels. The callback accepts whatever name it is asked about.
    auto keys = engine::KeyBindings::fromJson(
        engine::Json::parse(R"({"Right": {"drag": [900, 0]},
                                "Space": {"component": "Recorder", "operation": "Bump"}})"),
        [](std::string_view) { return true; }, error);
    EXPECT_TRUE(keys) << error;
    return *keys;
}

// A window of 400 × 300 points drawn in 800 × 600 pixels, as on a high-DPI display.
class SdlInputTest : public testing::Test {
  protected:
    SdlInputTest() { input.setViewSize({400, 300}, {800, 600}); }

    const std::vector<Touch>& frame(float dt = 1.0f / 60.0f) {
        input.beginFrame(dt);
        return engine->input().touches();
    }

    // Must stay the first member, since the two below are initialised from it; input, declared
    // last, is also destroyed before the engine it was given.
    testing_support::TestEngine engine;
    Recorder& recorder = engine->createObject("Probe").addComponent<Recorder>();
    SdlInput input{*engine, keys()};
};

TEST_F(SdlInputTest, TheMouseIsOneFingerInPixelsFromTheBottomLeft) {
    input.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 50));
    ASSERT_EQ(frame().size(), 1u);
    // This call steps a second frame with no event in between, which is what makes the touch
    // Stationary.
    EXPECT_EQ(frame().size(), 1u);  // held, not moved
    EXPECT_EQ(engine->input().touches()[0].phase, TouchPhase::Stationary);
    // From (100, 50) in points: x is 100 × 2 = 200 and y is (300 - 50) × 2 = 500.
    EXPECT_EQ(engine->input().touches()[0].position, glm::vec2(200, 500));

    input.handle(mouseMotion(110, 40));
    const Touch moved = frame().at(0);
    EXPECT_EQ(moved.phase, TouchPhase::Moved);
    EXPECT_EQ(moved.fingerId, SdlInput::kMouseFinger);
    EXPECT_EQ(moved.deltaPosition, glm::vec2(20, 20));

    input.handle(mouseButton(SDL_MOUSEBUTTONUP, 110, 40));
    EXPECT_EQ(frame().at(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(frame().empty());
}

TEST_F(SdlInputTest, FingersAreTouchesOfTheirOwn) {
    input.handle(finger(SDL_FINGERDOWN, 0.25f, 0.75f));
    input.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 0, 0));
    const std::vector<Touch> touches = frame();
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_NE(touches[0].fingerId, touches[1].fingerId);
    const Touch& f = touches[0].fingerId == SdlInput::kMouseFinger ? touches[1] : touches[0];
    EXPECT_EQ(f.position, glm::vec2(200, 150));

    // Motion and lift fall into one frame, so the Ended touch has to carry the whole way: (0.5 -
    // 0.25) × 800 = 200 pixels.
    input.handle(finger(SDL_FINGERMOTION, 0.5f, 0.75f));
    input.handle(finger(SDL_FINGERUP, 0.5f, 0.75f));
    bool ended = false;
    for (const Touch& t : frame()) {
        if (t.fingerId == f.fingerId) {
            ended = t.phase == TouchPhase::Ended && t.deltaPosition == glm::vec2(200, 0);
        }
    }
    EXPECT_TRUE(ended);
}

// SDL copies touches into mouse events, and (with SDL_MOUSE_TOUCH_EVENTS) the mouse into touches; a
// tap must count once.
TEST_F(SdlInputTest, CopiesAndOtherButtonsMakeNoTouch) {
    // The last event's state says the left button is down, yet it must make no touch, because no
    // press was accepted before it.
    const SDL_Event ignored[] = {
        mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID),
        mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, 0, SDL_BUTTON_RIGHT),
        finger(SDL_FINGERDOWN, 0.5f, 0.5f, SDL_MOUSE_TOUCHID), mouseMotion(20, 20),  // no button held
    };
    for (const SDL_Event& e : ignored) {
        input.handle(e);
    }
    EXPECT_TRUE(frame().empty());
}

TEST_F(SdlInputTest, AKeyRunsItsOperationOncePerPress) {
    input.handle(key(SDL_KEYDOWN, SDLK_SPACE));
    input.handle(key(SDL_KEYDOWN, SDLK_SPACE, 1));  // held: the system repeats it
    input.handle(key(SDL_KEYUP, SDLK_SPACE));
    EXPECT_EQ(recorder.count, 1);
}

TEST_F(SdlInputTest, ADragKeyMovesAFingerThatTheUiDoesNotTake) {
    // A button over the whole screen takes every pointer.
    engine::Object& canvas = engine->createObject("Canvas");
    canvas.addComponent<engine::Canvas>();
    engine::Object& cover = engine->createObject("Cover", &canvas);
    auto& rect = cover.addComponent<engine::UiRect>();
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.size = {0, 0};
    cover.addComponent<engine::Image>();
    cover.addComponent<engine::Button>();
    engine->input().setScreenSize({800, 600});

    // In pixels this is (400, 300), the middle of the cover, so the button takes the press and
    // only the key's finger is left in the touch list.
    input.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 200, 150));
    input.handle(key(SDL_KEYDOWN, SDLK_RIGHT));
    const std::vector<Touch> began = frame(0.1f);
    ASSERT_EQ(began.size(), 1u);
    EXPECT_EQ(began[0].fingerId, SdlInput::kKeyFinger);
    EXPECT_EQ(began[0].phase, TouchPhase::Began);

    const std::vector<Touch> moved = frame(0.1f);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(moved[0].deltaPosition.x, 90.0f);
    EXPECT_FLOAT_EQ(moved[0].deltaPosition.y, 0.0f);

    input.handle(key(SDL_KEYUP, SDLK_RIGHT));
    const std::vector<Touch> ended = frame(0.1f);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].phase, TouchPhase::Ended);
}

TEST_F(SdlInputTest, LosingTheFocusLetsGoOfFingersAndKeys) {
    input.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10));
    input.handle(key(SDL_KEYDOWN, SDLK_RIGHT));
    ASSERT_EQ(frame().size(), 2u);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    input.handle(focus);
    std::vector<TouchPhase> phases;
    for (const Touch& t : frame()) {
        phases.push_back(t.phase);
    }
    // Both touches are reported once more, one as Canceled and one as Ended, so that whoever
    // follows them sees them finish; the next frame has none.
    EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Canceled, TouchPhase::Ended}));
    EXPECT_TRUE(frame().empty());
}

}  // namespace
