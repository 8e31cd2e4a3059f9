// What the player sees, hears and feels of a send's outcome in the shipped room: the refused piece's
// red flash and shake, the fault count by the clock, the sparks and the rising note of a fit, and the
// buzz. None of it may change the rules: the same sends give the same turns, times and grades.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "app/Console.h"
#include "app/GameComponents.h"
#include "board/ContainerController.h"
#include "data/PreferenceKeys.h"
#include "flow/FaultFeedback.h"
#include "flow/FitFeedback.h"
#include "flow/GameController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Object.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/storage/Preferences.h"
#include "platform/system/System.h"
#include "platform/ui/Label.h"
#include "support/ShippedRoomTest.h"

using engine::Json;

namespace {

class Feedback : public testing_support::ShippedRoomTest {
  protected:
    Feedback() : ShippedRoomTest(7) {}
    ContainerController& board() { return *engine_->find<ContainerController>(); }
    GameController& controller() { return *engine_->find<GameController>(); }

    // Turns the ring a slot at a time until the check bar holds a piece that `wanted` accepts.
    bool turnUntilInBar(const std::function<bool(int id, int turn)>& wanted) {
        for (int slots = 0; slots <= 12; ++slots) {
            if (board().ellenorzosavAktiv && wanted(board().id, board().turn)) {
                run("step 1");
                return true;
            }
            run("drag 30 0 10");
            run("step 2");
        }
        return false;
    }
    void wrongSend() {
        ASSERT_TRUE(turnUntilInBar([](int id, int turn) { return id != turn; }));
        run("call GameController GameController Boxolas");
    }
    void rightSend() {
        ASSERT_TRUE(turnUntilInBar([](int id, int turn) { return id == turn; }));
        run("call GameController GameController Boxolas");
    }

    std::string faultLabel() { return run("get " + faultCountPath() + " Label text")["text"]; }
    std::string faultCountPath() { return run("find FaultCount")["path"]; }

    // The reddest surface of a piece: how far its red stands above its green and blue.
    static float redness(const engine::Object& piece) {
        float most = 0.0f;
        if (const auto* r = piece.getComponent<engine::Renderer>(); r && r->sharedMaterial()) {
            const engine::Color c = r->sharedMaterial()->color(engine::Material::kBaseColor);
            most = c.x - std::max(c.y, c.z);
        }
        for (const auto& child : piece.children()) {
            most = std::max(most, redness(*child));
        }
        return most;
    }
};

TEST_F(Feedback, AWrongSendFlashesRedWithinAMomentAndCountsOne) {
    ASSERT_NO_FATAL_FAILURE(wrongSend());
    engine::Object& piece = *board().szetszortJatekdarabok[static_cast<std::size_t>(board().id)];
    const float before = redness(piece);
    const glm::quat rotation = piece.transform().localRotation();
    EXPECT_EQ(faultLabel(), "\u00d7 0");

    // Within 0.3 s of the send the piece is a saturated red, and the count reads 1.
    float reddest = before;
    bool turned = false;
    for (int frame = 0; frame < 18; ++frame) {
        run("step 1");
        reddest = std::max(reddest, redness(piece));
        turned = turned || piece.transform().localRotation() != rotation;
    }
    EXPECT_GT(reddest, 0.8f);
    EXPECT_TRUE(turned);  // it shakes
    EXPECT_EQ(faultLabel(), "\u00d7 1");
    EXPECT_EQ(engine_->service<engine::System>().vibrations().size(), 1u);

    // Home again, it wears its own colours and stands as it stood.
    run("step 90");
    EXPECT_FLOAT_EQ(redness(piece), before);
    EXPECT_EQ(piece.transform().localRotation(), rotation);
    EXPECT_EQ(board().turn, 0);

    // A second refusal counts on; a new attempt starts from zero.
    ASSERT_NO_FATAL_FAILURE(wrongSend());
    run("step 40");
    EXPECT_EQ(faultLabel(), "\u00d7 2");
    run("press Canvas/RestartButton");
    run("step 3");
    EXPECT_EQ(faultLabel(), "\u00d7 0");
}

TEST_F(Feedback, ARightSendNeitherFlashesNorCounts) {
    ASSERT_NO_FATAL_FAILURE(rightSend());
    engine::Object& piece = *board().szetszortJatekdarabok[0];
    const float before = redness(piece);
    for (int frame = 0; frame < 18; ++frame) {
        run("step 1");
        EXPECT_LE(redness(piece), before);
    }
    EXPECT_EQ(faultLabel(), "\u00d7 0");
    EXPECT_EQ(controller().faultFeedback->faults, 0);
}

// With reduced motion the piece flashes but stands still; without vibration nothing is buzzed.
TEST_F(Feedback, TheSwitchesTakeTheShakeAndTheBuzzAway) {
    engine_->prefs().setInt(PreferenceKeys::kReducedMotion, 1);
    engine_->prefs().setInt(PreferenceKeys::kVibration, 0);
    ASSERT_NO_FATAL_FAILURE(wrongSend());
    engine::Object& piece = *board().szetszortJatekdarabok[static_cast<std::size_t>(board().id)];
    const glm::quat rotation = piece.transform().localRotation();
    float reddest = 0.0f;
    for (int frame = 0; frame < 30; ++frame) {
        run("step 1");
        reddest = std::max(reddest, redness(piece));
        EXPECT_EQ(piece.transform().localRotation(), rotation);
    }
    EXPECT_GT(reddest, 0.8f);
    EXPECT_TRUE(engine_->service<engine::System>().vibrations().empty());
}

// Each fit of the attempt rises a step, sparks fly from its place, and a light tick is felt; the
// fits count again from the bottom after a restart.
TEST_F(Feedback, FitsSparkleAndRiseAStepEach) {
    std::vector<float> pitches;
    for (int piece = 0; piece < 2; ++piece) {
        ASSERT_NO_FATAL_FAILURE(rightSend());
        run("step 8");
        int sparks = 0;
        for (const auto& root : engine_->roots()) {
            sparks += root->name() == "Sparkle" && root->activeSelf() ? 1 : 0;
        }
        EXPECT_GT(sparks, 0) << "piece " << piece;
        run("step 40");
        const Json played = run("get EffectSound AudioSource played")["played"];
        pitches.push_back(played.back()["pitch"]);
        EXPECT_EQ(played.back()["clip"], "sounds/fitted.wav");
    }
    ASSERT_EQ(pitches.size(), 2u);
    EXPECT_FLOAT_EQ(pitches[0], 1.0f);
    EXPECT_GT(pitches[1], pitches[0]);
    EXPECT_EQ(engine_->service<engine::System>().vibrations().size(), 2u);

    run("press Canvas/RestartButton");
    run("step 3");
    EXPECT_EQ(controller().fitFeedback->fits, 0);
    // The sparks are gone once their moment is over.
    run("step 60");
    for (const auto& root : engine_->roots()) {
        EXPECT_FALSE(root->name() == "Sparkle" && root->activeSelf());
    }
}

TEST(FeedbackRules, FitPitchesClimbAMajorScaleAndFlashesFade) {
    const struct {
        int fit;
        int semitones;
    } steps[] = {{-1, 0}, {0, 0}, {1, 2}, {2, 4}, {3, 5}, {6, 11}, {7, 12}, {12, 21}};
    for (const auto& s : steps) {
        EXPECT_NEAR(FitFeedback::pitchOfFit(s.fit), std::pow(2.0f, s.semitones / 12.0f), 1e-5) << s.fit;
    }
    EXPECT_EQ(FaultFeedback::flashStrength(0.0f, 0.9f), 1.0f);
    EXPECT_EQ(FaultFeedback::flashStrength(0.25f, 0.9f), 1.0f);
    EXPECT_NEAR(FaultFeedback::flashStrength(0.6f, 0.9f), 0.5f, 1e-5);
    EXPECT_EQ(FaultFeedback::flashStrength(0.9f, 0.9f), 0.0f);
    EXPECT_EQ(FaultFeedback::flashStrength(0.1f, 0.0f), 0.0f);
    EXPECT_EQ(FaultFeedback::countText(3), "\u00d7 3");
}

}  // namespace
