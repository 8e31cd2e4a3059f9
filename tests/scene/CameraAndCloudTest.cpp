/*
 * Checks three components that steer cameras and timelines: one hides two menu canvases and plays
 * or stops a timeline, one keeps its object facing a focus, and one starts the cloud timeline.
 * Scenes are built by hand and advanced with step, whose first call runs the start-up code, so
 * references are filled in before it. The players have playOnAwake off, so one that plays was
 * started by the component under test.
 */
#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "platform/core/Sequence.h"
#include "scene/Camera_control.h"
#include "scene/CloudController.h"
#include "scene/MenuCamcontrol.h"

using scene_testing::SceneFixture;

namespace {

// Moves its object in the ordinary frame step, as a timeline or a mover would.
struct Mover : engine::Component {
    ENGINE_COMPONENT(Mover)
    void update() override { transform().setPosition({10.0f, 0.0f, 0.0f}); }
};

// An expectation rather than an assertion, because gtest's ASSERT macros cannot be used in a
// function that returns a value. A failed load is reported and the null is still returned.
std::shared_ptr<engine::Timeline> timeline(engine::Engine& e, const char* path) {
    auto t = e.loadAsset<engine::Timeline>(path);
    EXPECT_NE(t, nullptr) << path;
    return t;
}

// Camera, player and control sit on one object. The control is handed only the two canvases; its
// camera and player it has to find by itself at the start.
struct CameraRoom : SceneFixture {
    CameraRoom() {
        engine::Object& almenu = object("AlmenuCanvas");
        engine::Object& knotmenu = object("KnotmenuCanvas");
        engine::Object& cam = object("MainCamera");
        camera = &cam.addComponent<engine::Camera>();
        player = &cam.addComponent<engine::TimelinePlayer>();
        player->playOnAwake = false;
        player->setTimeline(timeline(engine(), "timelines/cloud_drift.json"));
        almenuCanvas = &almenu.addComponent<engine::Canvas>();
        knotmenuCanvas = &knotmenu.addComponent<engine::Canvas>();
        control = &cam.addComponent<Camera_control>();
        control->almenuCanvas = engine::refTo(almenuCanvas);
        control->knotmenucanvas = engine::refTo(knotmenuCanvas);
    }
    engine::Camera* camera;
    engine::TimelinePlayer* player;
    engine::Canvas* almenuCanvas;
    engine::Canvas* knotmenuCanvas;
    Camera_control* control;
};

TEST(Camera_control, AsksForSixtyFramesAtCreationAndHidesBothMenusAtStart) {
    SceneFixture room;
    room.engine().time().targetFrameRate = 30;
    engine::Object& cam = room.object("MainCamera");
    cam.addComponent<Camera_control>();
    // Read before any step, so the rate of 30 set above must be replaced as soon as the component
    // is added.
    EXPECT_EQ(room.engine().time().targetFrameRate, 60);

    CameraRoom r;
    // Both canvases have to be visible first, or finding them hidden after the step would prove
    // nothing.
    ASSERT_TRUE(r.almenuCanvas->enabled());
    ASSERT_TRUE(r.knotmenuCanvas->enabled());
    r.step();
    EXPECT_FALSE(r.almenuCanvas->enabled());
    EXPECT_FALSE(r.knotmenuCanvas->enabled());
    EXPECT_EQ(r.control->mainCam.get(), r.camera);
    EXPECT_EQ(r.control->_director.get(), r.player);
    // Hidden once, not held hidden: the menus can be opened afterwards.
    r.knotmenuCanvas->setEnabled(true);
    r.step();
    EXPECT_TRUE(r.knotmenuCanvas->enabled());
}

TEST(Camera_control, OpenPlaysTheHeldTimelineFromItsStartAndOffStopsItAndItsSequences) {
    CameraRoom r;
    r.step();
    // Stopping what never played is harmless.
    r.control->knotmenuOFF();
    EXPECT_FALSE(r.player->isPlaying());

    r.control->knotmenuOpen();
    r.step(30);
    EXPECT_TRUE(r.player->isPlaying());
    // After 30 frames the timeline is past 0.4 seconds, so a time below 0.01 after the second call
    // means that opening rewinds a timeline that is already playing.
    EXPECT_GT(r.player->time(), 0.4);
    r.control->knotmenuOpen();
    EXPECT_LT(r.player->time(), 0.01);

    bool ran = false;
    // Due after 0.1 seconds. The 20 frames below last longer than that, going by the 30 frames
    // above, so `ran` stays false only because knotmenuOFF cancelled the sequence.
    r.control->startSequence().wait(0.1f).then([&ran] { ran = true; });
    r.control->knotmenuOFF();
    r.step(20);
    EXPECT_FALSE(r.player->isPlaying());
    EXPECT_FALSE(ran);
}

// The focus starts on the z axis and its Mover puts it on the x axis during update. The camera's
// component was added first, so it must turn in a later phase of the frame; turning in update
// could leave it facing the old place, along z.
TEST(MenuCamcontrol, FacesItsFocusAfterTheFocusMovedThisFrame) {
    SceneFixture room;
    engine::Object& focus = room.object("Focus", {0.0f, 0.0f, 10.0f});
    engine::Object& cam = room.object("Cam");
    auto& look = cam.addComponent<MenuCamcontrol>();
    look.focus = engine::refTo(&focus);
    focus.addComponent<Mover>();
    room.step();
    const glm::vec3 forward = cam.transform().forward();
    EXPECT_NEAR(forward.x, 1.0f, 1e-5f);
    EXPECT_NEAR(forward.z, 0.0f, 1e-5f);
}

TEST(MenuCamcontrol, WithoutAFocusLeavesItsObjectAlone) {
    SceneFixture room;
    engine::Object& cam = room.object("Cam");
    cam.transform().setEulerAngles({10.0f, 20.0f, 30.0f});
    const glm::quat before = cam.transform().rotation();
    cam.addComponent<MenuCamcontrol>();
    // Several frames, since the turning is repeated work and a missing focus must be harmless each
    // time.
    room.step(3);
    EXPECT_EQ(cam.transform().rotation(), before);
}

// The player is given no timeline and the component no player. The start has to find the player on
// its own object and hand it the first entry of `anim`.
TEST(CloudController, PlaysTheCloudTimelineOnItsOwnPlayerAtStart) {
    SceneFixture room;
    engine::Object& clouds = room.object("Clouds");
    auto& player = clouds.addComponent<engine::TimelinePlayer>();
    player.playOnAwake = false;
    auto& cloud = clouds.addComponent<CloudController>();
    cloud.anim = {timeline(room.engine(), "timelines/cloud_drift.json")};
    room.step();
    EXPECT_EQ(cloud._director.get(), &player);
    EXPECT_EQ(player.timeline(), cloud.anim[0]);
    EXPECT_TRUE(player.isPlaying());
}

// Each block leaves out one half of the set-up, first the timeline and then the player. The logged
// error must name the half that is missing.
TEST(CloudController, ASceneWithoutTheCloudTimelineOrPlayerIsASetUpError) {
    {
        SceneFixture room;
        engine::Object& clouds = room.object("Clouds");
        auto& player = clouds.addComponent<engine::TimelinePlayer>();
        player.playOnAwake = false;
        clouds.addComponent<CloudController>();
        room.step();
        EXPECT_TRUE(room.loggedError("anim[0]"));
        EXPECT_FALSE(player.isPlaying());
    }
    {
        SceneFixture room;
        auto& cloud = room.object("Clouds").addComponent<CloudController>();
        cloud.anim = {timeline(room.engine(), "timelines/cloud_drift.json")};
        room.step();
        EXPECT_TRUE(room.loggedError("no TimelinePlayer"));
    }
}

}  // namespace
