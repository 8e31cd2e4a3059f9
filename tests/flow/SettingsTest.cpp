// The settings panel in the shipped room, played through the console: each switch shows its state,
// flips and stores it when pressed, takes effect at once, and is still set after the app starts again.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/Console.h"
#include "app/GameComponents.h"
#include "board/ContainerController.h"
#include "data/PreferenceKeys.h"
#include "flow/GameController.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Object.h"
#include "platform/render/Camera.h"
#include "platform/render/GraphicsSettings.h"
#include "platform/render/VirtualCamera.h"
#include "platform/storage/Preferences.h"
#include "platform/system/System.h"
#include "support/TestEngine.h"

using engine::Json;

namespace {

class Settings : public ::testing::Test {
  protected:
    Settings() { start(); }

    void start() {
        console_ = std::make_unique<Console>(*engine_, nullptr);
        registerGameComponents(engine_->registry());
        engine_->loadScene("Menu");
        run("step 3");
    }
    void restartApp() {
        console_.reset();
        engine_.restart();
        start();
    }

    Json run(const std::string& line) {
        const Json reply = Json::parse(console_->execute(line));
        EXPECT_FALSE(reply.contains("error")) << line << " → " << reply.dump();
        return reply;
    }
    std::string path(const std::string& tag) { return run("find " + tag)["path"]; }
    std::string label(const std::string& tag) { return run("get " + path(tag) + "/Text Label text")["text"]; }
    void openSettings() {
        run("press MenuOpenCanvas/KnotMenuOpenButton");
        run("step 30");
        run("press " + path("SettingsButton"));
        run("step 1");
    }
    void press(const std::string& tag) {
        run("press " + path(tag));
        run("step 1");
    }
    bool musicPlays() { return run("get " + path("Music") + " AudioSource isPlaying")["isPlaying"]; }
    std::string activeCamera() {
        return run("get MainCamera Camera activeVirtualCamera")["activeVirtualCamera"];
    }

    testing_support::TestEngine engine_{TOYRING_ASSETS, 7};
    std::unique_ptr<Console> console_;
};

TEST_F(Settings, APressFlipsShowsAndStoresEachSwitch) {
    openSettings();
    const struct {
        const char* tag;
        const char* key;
        const char* before;
        const char* after;
    } switches[] = {
        {"SoundSwitch", "sound", "Sound: On", "Sound: Off"},
        {"MusicSwitch", "music", "Music: On", "Music: Off"},
        {"MotionSwitch", "reducedMotion", "Reduced motion: Off", "Reduced motion: On"},
        {"TurnHelpSwitch", "turnAssist", "Turning help: Off", "Turning help: On"},
        {"GraphicsSwitch", "graphics", "Detailed graphics: On", "Detailed graphics: Off"},
    };
    for (const auto& s : switches) {
        SCOPED_TRACE(s.tag);
        EXPECT_EQ(label(s.tag), s.before);
        press(s.tag);
        EXPECT_EQ(label(s.tag), s.after);
        EXPECT_EQ(run("prefs")["prefs"][s.key], std::string(s.before).ends_with("On") ? 0 : 1);
    }
    run("step 1");
    EXPECT_FALSE(engine_->service<engine::GraphicsSettings>().detailed());  // drawn simple from now on

    // All of them hold after the app starts again.
    restartApp();
    openSettings();
    for (const auto& s : switches) {
        EXPECT_EQ(label(s.tag), s.after) << s.tag;
    }
    EXPECT_EQ(engine_->service<engine::AudioOutput>().masterVolume(), 0.0f);
    EXPECT_FALSE(musicPlays());
}

// Sound off is the master at 0: nothing reaches the speaker, the music included. Music off stops the
// music's voice alone; on again, it plays from its start.
TEST_F(Settings, SoundAndMusicSwitchesTakeEffectAtOnce) {
    auto& output = engine_->service<engine::AudioOutput>();
    EXPECT_TRUE(musicPlays());
    EXPECT_EQ(output.masterVolume(), 1.0f);

    engine_->prefs().setInt(PreferenceKeys::kSound, 0);
    run("step 1");
    EXPECT_EQ(output.masterVolume(), 0.0f);
    engine_->prefs().setInt(PreferenceKeys::kSound, 1);
    engine_->prefs().setInt(PreferenceKeys::kMusic, 0);
    run("step 1");
    EXPECT_EQ(output.masterVolume(), 1.0f);
    EXPECT_FALSE(musicPlays());
    engine_->prefs().setInt(PreferenceKeys::kMusic, 1);
    run("step 1");
    EXPECT_TRUE(musicPlays());
    EXPECT_EQ(run("get " + path("Music") + " AudioSource played")["played"].size(), 2u);
}

// The finish sound ducks the music, which comes back once it has passed.
TEST_F(Settings, TheFinishDucksTheMusic) {
    auto& output = engine_->service<engine::AudioOutput>();
    run("call GameController GameController Finish");
    run("step 40");
    EXPECT_LT(output.busVolume(engine::AudioBus::music), 0.5f);
    run("step 400");
    EXPECT_EQ(output.busVolume(engine::AudioBus::music), 1.0f);
}

TEST_F(Settings, ReducedMotionHoldsTheRoomStillAndCutsTheFinishToTheCloseView) {
    engine_->prefs().setInt(PreferenceKeys::kReducedMotion, 1);
    run("step 1");
    const Json bird = run("get DayDecor/Bird Object position");
    const Json blades = run("get DayDecor/Windmill/Blades Object rotation");
    run("step 120");
    EXPECT_EQ(run("get DayDecor/Bird Object position"), bird);
    EXPECT_EQ(run("get DayDecor/Windmill/Blades Object rotation"), blades);

    run("call GameController GameController Finish");
    for (int frame = 0; frame < 400; frame += 20) {
        run("step 20");
        EXPECT_EQ(activeCamera(), "Cameras/FreeLookForgo/FreeLookCamera") << frame;
    }

    // Off again, the room moves on from where it stood.
    engine_->prefs().setInt(PreferenceKeys::kReducedMotion, 0);
    run("step 120");
    EXPECT_NE(run("get DayDecor/Bird Object position"), bird);
}

TEST_F(Settings, TheFinishTourWithoutReducedMotionSweepsFirst) {
    run("call GameController GameController Finish");
    run("step 30");
    EXPECT_NE(activeCamera(), "Cameras/FreeLookForgo/FreeLookCamera");
}

// With the turning help a lifted finger leaves the ring on the nearest slot; without it where it was.
TEST_F(Settings, TurningHelpEasesTheRingOntoASlot) {
    const auto turnAfterDrag = [this] {
        run("drag 7 0 10");  // 10 × 1/60 s × 6 °/px × 7 px = 7°, a quarter of a slot
        run("step 60");
        return run("get elephant TouchControl Yturn")["Yturn"].get<double>();
    };
    const double free = turnAfterDrag();
    EXPECT_NEAR(std::remainder(free, 30.0), 7.0, 0.5);

    engine_->prefs().setInt(PreferenceKeys::kTurnAssist, 1);
    const double helped = turnAfterDrag();
    EXPECT_NEAR(std::remainder(helped, 30.0), 0.0, 1e-3);
}

// The buzz is offered only where the device can buzz.
TEST_F(Settings, TheVibrationSwitchIsShownOnlyWhereTheDeviceVibrates) {
    openSettings();
    EXPECT_TRUE(run("find VibrationSwitch")["path"].is_null());

    struct Buzzer : engine::Vibrator {
        void vibrate(int) override {}
    };
    engine_->service<engine::System>().setVibrator(std::make_unique<Buzzer>());
    engine_->loadScene("Menu");
    run("step 3");
    openSettings();
    EXPECT_EQ(label("VibrationSwitch"), "Vibration: On");
}

// Exit asks first; where the game cannot end itself the exit control is not there at all.
TEST_F(Settings, ExitAsksBeforeLeaving) {
    run("press Canvas/kilepesButton");
    run("step 1");
    EXPECT_FALSE(engine_->quitRequested());
    run("press Canvas/LeavePanel/Card/No");
    run("step 1");
    EXPECT_FALSE(run("get Canvas/LeavePanel Object active")["active"].get<bool>());
    EXPECT_FALSE(engine_->quitRequested());
    run("press Canvas/kilepesButton");
    run("step 1");
    run("press Canvas/LeavePanel/Card/Yes");
    EXPECT_TRUE(engine_->quitRequested());
}

// The hint to send stands only over a piece that can be sent: the right one, standing in the bar.
TEST_F(Settings, TheTutorialHintFollowsWhatStandsInTheBar) {
    ContainerController& board = *engine_->find<ContainerController>();
    const auto hints = [this] {
        return std::pair<bool, bool>{run("get Canvas/TutorialPanel/TutorialRotate Object active")["active"],
                                     run("get Canvas/TutorialPanel/TutorialSwipe Object active")["active"]};
    };
    for (int slots = 0; slots <= 12 && !(board.ellenorzosavAktiv && board.id == board.turn); ++slots) {
        run("drag 30 0 10");
        run("step 2");
    }
    ASSERT_TRUE(board.ellenorzosavAktiv && board.id == board.turn);
    run("step 1");
    EXPECT_EQ(hints(), std::make_pair(false, true));

    run("drag 15 0 10");  // half a slot on: the bar stands empty between two pieces
    run("step 2");
    ASSERT_FALSE(board.ellenorzosavAktiv);
    EXPECT_EQ(board.id, board.turn);  // the board still names the piece that left
    EXPECT_EQ(hints(), std::make_pair(true, false));
}

TEST_F(Settings, ThereIsNoExitWhereLeavingMeansNothing) {
    engine_->service<engine::System>().setCanQuit(false);
    run("step 2");
    EXPECT_FALSE(run("get Canvas/kilepesButton Object active")["active"].get<bool>());
}

}  // namespace
