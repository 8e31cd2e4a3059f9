/*
 * Exercises what GameController shows around the puzzle: which camera is on, the cover, the free
 * look turned by fingers, the emoji copies and the details panel. Each test builds a fresh room,
 * or one per case, opens a toy, calls the controller or sets its fields directly, and steps frames
 * where the result needs time. Small helpers turn the room's state into plain values, so that a
 * single comparison also shows that nothing else is switched on. Tests of the finish go through
 * finishTheToy and then count seconds along the camera timeline it starts.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "FlowRoom.h"
#include "platform/core/Math.h"
#include "platform/render/Camera.h"
#include "platform/render/VirtualCamera.h"
#include "platform/storage/Preferences.h"
#include "platform/timeline/Animator.h"
#include "platform/timeline/TimelinePlayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

using flow_testing::FlowRoom;

namespace {

// Comparing camerasOn with a one-entry list also proves that the other four cameras are off, so a
// camera left out here would go unchecked.
const char* const kCameras[] = {"Cams/Main", "Cams/Second", "Cams/Third", "Cams/Moving", "Pivot/FreeLook"};

// The camera objects that are switched on, in the order of kCameras.
std::vector<std::string> camerasOn(const FlowRoom& room) {
    std::vector<std::string> on;
    for (const char* path : kCameras) {
        if (room.object(path)->activeSelf()) {
            on.push_back(path);
        }
    }
    return on;
}

// Path of the virtual camera that the real camera follows, or empty when it follows none. This is
// a separate question from camerasOn, which reads the objects' own switches; tests that switch
// cameras step the room before asking.
std::string followed(FlowRoom& room) {
    const engine::VirtualCamera* active =
        room.object("RealCamera")->getComponent<engine::Camera>()->activeVirtualCamera();
    return active ? active->object().path() : "";
}

// The cover's state is a pair of flags. Both are read so that two set flags, or two clear ones,
// count as neither in nor out.
bool coverIn(const GameController& gc) {
    return gc.takaroanim->getBool("takarobe") && !gc.takaroanim->getBool("takaroki");
}

bool coverOut(const GameController& gc) {
    return !gc.takaroanim->getBool("takarobe") && gc.takaroanim->getBool("takaroki");
}

// The third piece is sent by hand with only four frames after it, so callers regain control near
// the start of the camera timeline and can test moments such as 0.1 s and 0.3 s into it.
void finishTheToy(FlowRoom& room) {
    room.sendRightPiece();
    room.sendRightPiece();
    room.pieceEntersBar(2);
    room.controller().Boxolas();
    room.step(4);
}

TEST(Cameras, ANewPuzzleShowsThePlayViewAimedAtTheToy) {
    FlowRoom room;
    room.open();
    GameController& gc = room.controller();
    room.step();
    EXPECT_EQ(camerasOn(room), std::vector<std::string>{"Cams/Main"});
    EXPECT_EQ(followed(room), "Cams/Main");
    // The second and third cameras are aimed at the toy even though they are switched off.
    EXPECT_EQ(gc.Secondcamera->lookAt.get(), room.object("tiny/Focus"));
    EXPECT_EQ(gc.Thirdcamera->lookAt.get(), room.object("tiny/Focus"));
    EXPECT_TRUE(coverIn(gc));
}

TEST(Cameras, CameraClearStopsThePresentationAndKeepsTheOrbitAndItsTargetsWithoutAFocus) {
    FlowRoom room;
    room.open();
    GameController& gc = room.controller();
    // Without a focus CameraClear has nothing to aim at. The camera is pointed at another object
    // first, so that an overwritten or cleared target would show.
    gc.SecondFocus.reset();
    gc.Secondcamera->setLookAt(room.object("Aim"));
    gc.OnlyFreeLookCamera();
    gc.Yturn = 42.0f;
    gc.cameraController->play(gc.anim[1]);

    gc.CameraClear();
    EXPECT_FALSE(gc.cameraController->isPlaying());
    EXPECT_EQ(camerasOn(room), std::vector<std::string>{"Cams/Main"});
    EXPECT_EQ(gc.Secondcamera->lookAt.get(), room.object("Aim"));
    // The flag survives although the free-look camera is now off, so freeLook alone does not tell
    // that the orbit view is showing.
    EXPECT_TRUE(gc.freeLook);
    EXPECT_EQ(gc.Yturn, 42.0f);
    room.step();
    EXPECT_EQ(followed(room), "Cams/Main");
}

TEST(Cameras, AFinishedToyOpensInTheFreeLookWithTheCoverOutUntilItIsRestarted) {
    FlowRoom room;
    // The key is the toy's name followed by kirakva. It is stored before the room opens because
    // the finished view is expected as soon as open returns.
    room.engine().prefs().setString("tinykirakva", "kirakva");
    room.open("tiny", false);  // a first start would clear the store
    GameController& gc = room.controller();
    EXPECT_EQ(camerasOn(room), std::vector<std::string>{"Pivot/FreeLook"});
    EXPECT_EQ(followed(room), "Pivot/FreeLook");
    EXPECT_TRUE(gc.freeLook);
    EXPECT_TRUE(coverOut(gc));

    // The menu coming back to the toy asks again, with the same answer.
    gc.CameraClear();
    EXPECT_EQ(camerasOn(room), std::vector<std::string>{"Pivot/FreeLook"});
    EXPECT_TRUE(coverOut(gc));

    gc.Restart();
    room.step(2);
    EXPECT_EQ(camerasOn(room), std::vector<std::string>{"Cams/Main"});
    EXPECT_EQ(followed(room), "Cams/Main");
    EXPECT_TRUE(coverIn(gc));
}

TEST(Cameras, TheFinishHandsTheViewToTheCameraTimelineWhichEndsInTheFreeLook) {
    FlowRoom room;
    room.open();
    GameController& gc = room.controller();
    finishTheToy(room);
    EXPECT_TRUE(gc.freeLook);
    EXPECT_EQ(gc.cameraController->timeline(), gc.anim[1]);
    EXPECT_TRUE(coverOut(gc));

    // The test room's camera timeline switches the main camera off and the free look on at 0.3 s.
    room.stepFor(0.2f);
    // A gap in the timeline: the main camera is already off and the free look not yet on, while
    // freeLook has been set since the finish. The finger below must not turn anything here.
    EXPECT_TRUE(camerasOn(room).empty());
    const float before = gc.Yturn;
    room.engine().input().setTouches({{0, engine::TouchPhase::Moved, {}, {50.0f, 0.0f}}});
    room.step();
    EXPECT_EQ(gc.Yturn, before);  // no orbit while the free-look camera is off
    room.engine().input().setTouches({});
    room.stepFor(0.4f);
    EXPECT_EQ(camerasOn(room), std::vector<std::string>{"Pivot/FreeLook"});
    EXPECT_EQ(followed(room), "Pivot/FreeLook");
}

// Each finger adds frame time × speed × pixels and is clamped before the next one counts. With two
// fingers from 85: 200 px gives 105, cut to 90, then -100 px gives 80. Clamping only the sum would
// give 95, cut to 90.
TEST(FreeLook, EachMovingFingerTurnsThePivotClampedToMinus30To90) {
    struct Finger {
        engine::TouchPhase phase;
        glm::vec2 delta;
    };
    struct Case {
        const char* why;
        float start;
        std::vector<Finger> fingers;
        float end;
    };
    using P = engine::TouchPhase;
    // 0.02 s frames at speed 5: a tenth of a degree per pixel.
    const Case cases[] = {
        {"100 px right", 0.0f, {{P::Moved, {100, 0}}}, 10.0f},
        {"stops at 90", 85.0f, {{P::Moved, {200, 0}}}, 90.0f},
        {"stops at -30", -25.0f, {{P::Moved, {-200, 0}}}, -30.0f},
        {"a hair past the high end", 89.5f, {{P::Moved, {10, 0}}}, 90.0f},
        {"a hair past the low end", -29.5f, {{P::Moved, {-10, 0}}}, -30.0f},
        {"clamped after each finger", 85.0f, {{P::Moved, {200, 0}}, {P::Moved, {-100, 0}}}, 80.0f},
        {"back from the end", 90.0f, {{P::Moved, {-1, 0}}}, 89.9f},
        {"only moving fingers count",
         10.0f,
         {{P::Began, {100, 0}}, {P::Stationary, {100, 0}}, {P::Ended, {100, 0}}, {P::Canceled, {100, 0}}},
         10.0f},
        {"up and down do nothing", 10.0f, {{P::Moved, {0, 300}}}, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        FlowRoom room;
        room.open();
        GameController& gc = room.controller();
        gc.OnlyFreeLookCamera();
        gc.horizontalSpeed = 5.0f;
        gc.Yturn = c.start;
        engine::Object& pivot = *gc.freeLookForgo;
        // Yturn and the pivot's rotation hold the same angle separately, so both are put at the
        // start value; otherwise the case would begin with the two in disagreement.
        pivot.transform().setLocalEulerAngles({0.0f, c.start, 0.0f});
        std::vector<engine::Touch> touches;
        for (std::size_t i = 0; i < c.fingers.size(); ++i) {
            touches.push_back({static_cast<int>(i), c.fingers[i].phase, {}, c.fingers[i].delta});
        }

        room.engine().input().setTouches(touches);
        // The frame length is fixed because the expected angles are worked out from it: 0.02 s × 5
        // × 100 px = 10 degrees.
        room.test().step(1, 0.02f);
        room.engine().input().setTouches({});
        EXPECT_NEAR(gc.Yturn, c.end, 1e-4f);
        const glm::quat expected = engine::eulerToQuat({0.0f, c.end, 0.0f});
        // A quaternion and its negative are the same rotation, hence the absolute value. The dot
        // product is the cosine of half the angle between them, so this tolerance allows about
        // 0.16 degrees.
        EXPECT_NEAR(std::abs(glm::dot(pivot.transform().localRotation(), expected)), 1.0f, 1e-6f);
    }
}

TEST(FreeLook, TheCameraKeepsFacingTheToyAsItOrbits) {
    FlowRoom room;
    room.open();
    GameController& gc = room.controller();
    gc.OnlyFreeLookCamera();
    engine::Transform& camera = gc.FreeLookCamera->transform();
    // Zero checks the view before any turn; the other two drag right and then back left past the
    // start.
    for (const float dx : {0.0f, 300.0f, -500.0f}) {
        SCOPED_TRACE(dx);
        room.engine().input().setTouches({{0, engine::TouchPhase::Moved, {}, {dx, 0.0f}}});
        room.test().step(1, 0.02f);
        const glm::vec3 toFocus =
            glm::normalize(room.object("tiny/Focus")->transform().position() - camera.position());
        EXPECT_NEAR(glm::dot(camera.forward(), toFocus), 1.0f, 1e-5f);
    }
    room.engine().input().setTouches({});
}

TEST(FreeLook, ActsOnlyWhileSetAndItsCameraIsOn) {
    // Each pass takes away one of the two conditions and keeps the other, so neither the flag nor
    // the camera alone may let the finger turn the pivot.
    for (const bool cameraOn : {false, true}) {
        SCOPED_TRACE(cameraOn ? "free look off" : "camera off");
        FlowRoom room;
        room.open();
        GameController& gc = room.controller();
        gc.OnlyFreeLookCamera();
        if (cameraOn) {
            gc.freeLook = false;
        } else {
            gc.CameraClear();  // keeps freeLook set
            ASSERT_TRUE(gc.freeLook);
        }
        room.engine().input().setTouches({{0, engine::TouchPhase::Moved, {}, {100.0f, 0.0f}}});
        room.test().step(1, 0.02f);
        room.engine().input().setTouches({});
        EXPECT_EQ(gc.Yturn, 0.0f);
    }
}

// The emoji copies standing in the room, by the name of their template.
std::map<std::string, int> emojiCopies(FlowRoom& room) {
    // A template without copies gets no entry, so the map's size counts the kinds present, not the
    // copies.
    std::map<std::string, int> copies;
    for (const auto& root : room.engine().roots()) {
        const std::string& name = root->name();
        // The templates stand under Templates and are not roots, so they are not counted.
        // Destroyed copies are skipped, as they can still be listed among the roots.
        if (!root->destroyed() && (name == "Ball" || name == "Cube" || name == "Cone")) {
            ++copies[name];
        }
    }
    return copies;
}

TEST(HappyEmojis, EveryTemplateIsDrawnAboutEquallyOften) {
    FlowRoom room(11);
    room.open();
    GameController& gc = room.controller();
    // The limit is the last index that can be drawn, inclusive: 2 for three templates.
    ASSERT_EQ(gc.maxHappyEmojis, 2);
    // No frame is stepped, so no copy reaches the end of its five seconds. Of 300 draws about 100
    // should fall to each template, and the bounds below leave 30 either way for chance.
    for (int i = 0; i < 300; ++i) {
        gc.CrateHappyEmojis();
    }
    const std::map<std::string, int> copies = emojiCopies(room);
    ASSERT_EQ(copies.size(), 3u);
    for (const auto& [name, count] : copies) {
        EXPECT_GT(count, 70) << name;
        EXPECT_LT(count, 130) << name;
    }
}

TEST(HappyEmojis, WithOneTemplateItIsAlwaysThatOne) {
    FlowRoom room;
    room.open();
    GameController& gc = room.controller();
    gc.HappyEmojis.resize(1);
    // Must shrink along with the list, or a draw could point past its only entry.
    gc.maxHappyEmojis = 0;
    for (int i = 0; i < 20; ++i) {
        gc.CrateHappyEmojis();
    }
    EXPECT_EQ(emojiCopies(room), (std::map<std::string, int>{{"Ball", 20}}));
}

TEST(HappyEmojis, ACopyStandsBesideTheToyTurnedLikeTheControllerForFiveSeconds) {
    FlowRoom room;
    room.open();
    GameController& gc = room.controller();
    gc.CrateHappyEmojis();
    engine::Object* copy = nullptr;
    for (const auto& root : room.engine().roots()) {
        if (emojiCopies(room).count(root->name())) {
            copy = root.get();
        }
    }
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->activeSelf());
    EXPECT_FALSE(room.object("Templates/" + copy->name())->activeSelf());
    EXPECT_TRUE(engine::samePosition(copy->transform().position(), {-12.6f, 15.9f, -14.0f}));
    EXPECT_NEAR(std::abs(glm::dot(copy->transform().rotation(), gc.transform().rotation())), 1.0f, 1e-6f);
    // Shows that the controller really is turned, by 30 degrees, so the check above could not pass
    // with an unturned copy.
    EXPECT_NEAR(std::abs(glm::dot(gc.transform().rotation(), engine::eulerToQuat({0.0f, 30.0f, 0.0f}))), 1.0f,
                1e-6f);
    EXPECT_EQ(copy->transform().localScale(), 10.0f);

    // The two steps bracket the lifetime: still there at 4.9 s, gone by 5.1 s.
    room.stepFor(4.9f);
    EXPECT_EQ(emojiCopies(room).size(), 1u);
    room.stepFor(0.2f);
    EXPECT_TRUE(emojiCopies(room).empty());
}

TEST(HappyEmojis, TheFinishTimelineCallsForThem) {
    FlowRoom room;
    room.open();
    finishTheToy(room);
    room.stepFor(0.15f);  // the test room's camera timeline calls at 0.1 s
    EXPECT_EQ(emojiCopies(room).size(), 1u);
}

TEST(HappyEmojis, AnEmptyListIsReportedAndMakesNothing) {
    FlowRoom room;
    room.open();
    GameController& gc = room.controller();
    // Takes the errors reported so far, so that the count below covers only the empty list.
    room.errors();
    gc.HappyEmojis.clear();
    gc.CrateHappyEmojis();
    EXPECT_EQ(room.errors().size(), 1u);
    EXPECT_TRUE(emojiCopies(room).empty());
}

// The details control's three icons: bear (closed), close mark (open) and the round background.
struct Icons {
    bool maci, x, back;
    friend bool operator==(const Icons&, const Icons&) = default;
};

Icons icons(const GameController& gc) {
    return {gc.maciImage->enabled(), gc.Ximage->enabled(), gc.buttonImage->enabled()};
}

constexpr Icons kClosed{true, false, true};
constexpr Icons kOpen{false, true, false};

// Fires the button's click event directly, with no finger or hit test in between.
void pressDetails(FlowRoom& room) {
    room.object("Canvas/DetailsButton")->getComponent<engine::Button>()->onClick().invoke();
}

TEST(DetailsPanel, TheControlOpensAndClosesThePanel) {
    FlowRoom room;
    room.open();
    GameController& gc = room.controller();
    EXPECT_EQ(icons(gc), kClosed);
    EXPECT_EQ(gc.detailsPanelDirector->timeline(), nullptr);

    pressDetails(room);
    EXPECT_EQ(icons(gc), kOpen);
    EXPECT_EQ(gc.detailsPanelDirector->timeline(), gc.anim[7]);
    EXPECT_TRUE(gc.detailsPanelDirector->isPlaying());

    // No frame passes between the presses, so the opening timeline has not finished; the toggle
    // goes by the icons and not by how far the panel has slid.
    pressDetails(room);
    EXPECT_EQ(icons(gc), kClosed);
    EXPECT_EQ(gc.detailsPanelDirector->timeline(), gc.anim[8]);

    // With neither icon on the control is in no state to toggle.
    gc.maciImage->setEnabled(false);
    pressDetails(room);
    EXPECT_EQ(gc.detailsPanelDirector->timeline(), gc.anim[8]);
    EXPECT_FALSE(gc.Ximage->enabled());
}

TEST(DetailsPanel, ResetAndCloseActOnAnOpenPanelAndOnlyResetHidesTheControl) {
    struct Case {
        const char* why;
        bool open;
        bool reset;  // detailsButtonReset, else detailsButImmediately
    };
    const Case cases[] = {
        {"reset, open", true, true},
        {"reset, closed", false, true},
        {"close, open", true, false},
        {"close, closed", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        FlowRoom room;
        room.open();
        GameController& gc = room.controller();
        room.object("Canvas/DetailsButton")->setActive(true);  // as a toy list shows it
        if (c.open) {
            pressDetails(room);
        }
        // A closed panel must keep whatever timeline it had, since playing the closing one would
        // move a panel that is not open.
        const std::shared_ptr<engine::Timeline> before = gc.detailsPanelDirector->timeline();

        c.reset ? gc.detailsButtonReset() : gc.detailsButImmediately();
        EXPECT_EQ(icons(gc), kClosed);
        EXPECT_EQ(gc.detailsPanelDirector->timeline(), c.open ? gc.anim[8] : before);
        EXPECT_EQ(room.object("Canvas/DetailsButton")->activeSelf(), !c.reset);
    }
}

TEST(DetailsPanel, AMissingPanelTimelineLeavesTheIconsAsTheyAre) {
    FlowRoom room;
    room.open();
    GameController& gc = room.controller();
    room.errors();
    // Leaves indices 0 to 6, so the opening timeline at 7 is gone. The icons may change only once
    // a timeline is found, or the control would show an open panel that never came.
    gc.anim.resize(7);
    pressDetails(room);
    EXPECT_EQ(icons(gc), kClosed);
    EXPECT_EQ(room.errors().size(), 1u);
}

}  // namespace
