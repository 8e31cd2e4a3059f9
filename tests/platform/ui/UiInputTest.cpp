/*
 * Checks how touches are shared out between the UI and the game, and when a button counts as
 * pressed or clicked. Each call to route() stands for one frame: it takes that frame's touches,
 * works the buttons, and returns the touches left for the game. UiInput remembers between calls
 * who owns a finger, so a test plays a gesture as calls in order, from touch-down to lift or
 * cancel. Clicks are noted by name in the fixture's list.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/ui/UiInput.h"

using engine::Touch;
using engine::TouchPhase;

namespace {

// On the reference screen: buttons "Go" (100..500 × 100..300) and "Stop" (600..1000 × 100..300); the
// rest of the screen is the 3D scene.
class UiInputTest : public ui_test::UiFixture {
  protected:
    // With anchor and pivot both at the lower left, the position is the button's lower left
    // corner: Go starts at 100 and ends at 100 + 400 = 500. The pointer go_ holds as long as that
    // object is not destroyed.
    UiInputTest() {
        engine::Object& hud = canvas("Hud");
        go_ = button(hud, "Go", {0, 0}, {400, 200}, {100, 100}).getComponent<engine::Button>();
        button(hud, "Stop", {0, 0}, {400, 200}, {600, 100});
    }

    static Touch touch(int finger, TouchPhase phase, glm::vec2 position) {
        Touch t;
        t.fingerId = finger;
        t.phase = phase;
        t.position = position;
        return t;
    }

    std::vector<Touch> route(std::vector<Touch> touches) {
        return engine_->service<engine::UiInput>().route(touches);
    }

    // The middle of each button, and a point on neither.
    static constexpr glm::vec2 kOnGo{300, 200};
    static constexpr glm::vec2 kOnStop{800, 200};
    static constexpr glm::vec2 kOff{1500, 1500};

    engine::Button* go_;
};

// Ownership is settled at touch-down and does not follow the finger. Finger 1 starts on a button
// and finger 2 on the scene, and then each moves into the other's area.
TEST_F(UiInputTest, AFingerBelongsToWhereItCameDownUntilItLifts) {
    EXPECT_TRUE(route({touch(1, TouchPhase::Began, kOnGo), touch(2, TouchPhase::Began, kOff)}).size() == 1);
    // The game's finger stays the game's over the UI, and the UI's finger stays the UI's off it.
    std::vector<Touch> game =
        route({touch(1, TouchPhase::Moved, kOff), touch(2, TouchPhase::Moved, kOnStop)});
    ASSERT_EQ(game.size(), 1u);
    EXPECT_EQ(game[0].fingerId, 2);
    EXPECT_EQ(game[0].position, kOnStop);
    game = route({touch(1, TouchPhase::Ended, kOff), touch(2, TouchPhase::Ended, kOnStop)});
    ASSERT_EQ(game.size(), 1u);
    EXPECT_EQ(game[0].fingerId, 2);
    EXPECT_EQ(game[0].phase, TouchPhase::Ended);
    // Neither lift is a click: finger 1 left its button, and finger 2 ended on Stop without having
    // come down there.
    EXPECT_TRUE(clicks.empty());
    // Finger 1 is free again and may come down on the scene next time.
    EXPECT_EQ(route({touch(1, TouchPhase::Began, kOff)}).size(), 1u);
}

TEST_F(UiInputTest, AClickComesDownAndLiftsOnTheSameButton) {
    // What counts is where the finger comes down and where it lifts, not the way between, so
    // sliding off and back still clicks. A cancelled touch never clicks, even on the button.
    const struct {
        const char* name;
        std::vector<std::pair<TouchPhase, glm::vec2>> steps;
        std::vector<std::string> clicks;
    } cases[] = {
        {"tap", {{TouchPhase::Began, kOnGo}, {TouchPhase::Ended, kOnGo}}, {"Go"}},
        {"held still",
         {{TouchPhase::Began, kOnGo}, {TouchPhase::Stationary, kOnGo}, {TouchPhase::Ended, kOnGo}},
         {"Go"}},
        {"slid off", {{TouchPhase::Began, kOnGo}, {TouchPhase::Moved, kOff}, {TouchPhase::Ended, kOff}}, {}},
        {"off and back",
         {{TouchPhase::Began, kOnGo},
          {TouchPhase::Moved, kOff},
          {TouchPhase::Moved, kOnGo},
          {TouchPhase::Ended, kOnGo}},
         {"Go"}},
        {"onto another",
         {{TouchPhase::Began, kOnGo}, {TouchPhase::Moved, kOnStop}, {TouchPhase::Ended, kOnStop}},
         {}},
        {"from the scene",
         {{TouchPhase::Began, kOff}, {TouchPhase::Moved, kOnGo}, {TouchPhase::Ended, kOnGo}},
         {}},
        {"cancelled", {{TouchPhase::Began, kOnGo}, {TouchPhase::Canceled, kOnGo}}, {}},
        // A lost end: the second touch-down starts afresh on Stop.
        {"down twice",
         {{TouchPhase::Began, kOnGo}, {TouchPhase::Began, kOnStop}, {TouchPhase::Ended, kOnStop}},
         {"Stop"}},
    };
    for (const auto& c : cases) {
        // The finger id is the same in all cases. Each sequence ends in a lift or a cancel, which
        // frees the finger for the next one.
        clicks.clear();
        for (const auto& [phase, position] : c.steps) {
            route({touch(7, phase, position)});
        }
        EXPECT_EQ(clicks, c.clicks) << c.name;
    }
}

TEST_F(UiInputTest, AButtonLooksPressedWhileTheFingerHoldsItDown) {
    // Starts as true so that a listener that never ran would fail the check too. The button is
    // released before its listeners run, so they already see it up.
    bool pressedDuringClick = true;
    go_->onClick().add([&] { pressedDuringClick = go_->pressed(); });
    EXPECT_FALSE(go_->pressed());
    route({touch(1, TouchPhase::Began, kOnGo)});
    EXPECT_TRUE(go_->pressed());
    // Sliding off releases the look but not the hold: coming back presses the button again.
    route({touch(1, TouchPhase::Moved, kOff)});
    EXPECT_FALSE(go_->pressed());
    route({touch(1, TouchPhase::Moved, kOnGo)});
    EXPECT_TRUE(go_->pressed());
    route({touch(1, TouchPhase::Ended, kOnGo)});
    EXPECT_FALSE(go_->pressed());
    EXPECT_FALSE(pressedDuringClick);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Go"}));
}

TEST_F(UiInputTest, AButtonDisabledOrRemovedWhileHeldIsNotClicked) {
    route({touch(1, TouchPhase::Began, kOnGo)});
    // The button was enabled at touch-down, so the check has to be made again at the lift.
    go_->setEnabled(false);
    route({touch(1, TouchPhase::Ended, kOnGo)});

    route({touch(1, TouchPhase::Began, kOnStop)});
    engine_->destroy(*engine_->findByPath("Hud/Stop"));
    // The step comes before the lift, so the finger ends its touch when the button it came down on
    // has been destroyed. UiInput must not reach for that button any more.
    engine_.step();
    route({touch(1, TouchPhase::Ended, kOnStop)});
    EXPECT_TRUE(clicks.empty());
}

}  // namespace
