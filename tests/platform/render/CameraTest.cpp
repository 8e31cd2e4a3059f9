/*
 * Checks which virtual camera a camera obeys, how the picture moves when that changes, and how
 * camera settings from scene files are taken or refused. The rig-based tests switch view objects
 * on and off, then either ask the camera directly or step the engine and compare transforms. The
 * leading view must be right as soon as it is asked for, while the camera's own place, turn and
 * field of view catch up in a step. The scene tests load JSON through the render fixture and read
 * back both components and logged errors.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "RenderFixture.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraPose.h"
#include "platform/render/Light.h"
#include "platform/render/VirtualCamera.h"
#include "support/Near.h"

using engine::Camera;
using engine::CameraPose;
using engine::Object;
using engine::VirtualCamera;

using testing_support::expectNear;

namespace {

// A camera and three virtual cameras A, B and C, all switched off, each standing at its own place.
class CameraRig {
  public:
    CameraRig() {
        camera = &engine->createObject("Main Camera").addComponent<Camera>();
        // With no blend time a change of view shows in full after one step, so tests can compare
        // positions at once. The blend test sets its own time.
        camera->blendTime = 0.0f;
        const std::pair<const char*, glm::vec3> places[] = {
            {"A", {1, 0, 0}}, {"B", {0, 2, 0}}, {"C", {0, 0, 3}}};
        for (const auto& [name, place] : places) {
            Object& object = engine->createObject(name);
            object.transform().setPosition(place);
            views[name] = &object.addComponent<VirtualCamera>();
            object.setActive(false);
        }
        // Runs one frame with all three views off, so a test's own sequence starts from a camera
        // that follows nobody.
        engine.step();
    }

    // Switches the whole object, not the component's enabled flag. An unknown name throws from
    // at() instead of quietly adding an empty entry.
    void turn(const std::string& name, bool on) { views.at(name)->object().setActive(on); }

    // Asks the camera itself and needs no step beforehand. A null answer becomes "none", so a case
    // can expect it like a name.
    std::string active() const {
        VirtualCamera* view = camera->activeVirtualCamera();
        return view ? view->object().name() : "none";
    }

    // The dot steps the test engine, while the arrow reaches the engine it wraps, which creates
    // and destroys objects.
    testing_support::TestEngine engine;
    Camera* camera;
    // Plain pointers to components on the engine's objects. Nothing clears an entry when a test
    // destroys its object, so that name must not be used afterwards.
    std::map<std::string, VirtualCamera*> views;
};

TEST(CameraTest, TheVirtualCameraSwitchedOnLastLeads) {
    struct Case {
        std::vector<std::pair<const char*, bool>> steps;
        const char* expected;
    };
    // The order of switching on decides, not the order of creation: C, B, A gives A. Switching a
    // leader off falls back to the latest one still on, so B, A, C with A and then C off gives B.
    // Switching A off and on again puts it ahead of B.
    const Case cases[] = {
        {{{"A", true}}, "A"},
        {{{"A", true}, {"B", true}, {"C", true}}, "C"},
        {{{"C", true}, {"B", true}, {"A", true}}, "A"},
        {{{"A", true}, {"B", true}, {"B", false}}, "A"},
        {{{"A", true}, {"B", true}, {"C", true}, {"C", false}, {"B", false}}, "A"},
        {{{"A", true}, {"B", true}, {"C", true}, {"B", false}, {"C", false}}, "A"},
        {{{"A", true}, {"B", true}, {"A", false}}, "B"},
        {{{"A", true}, {"B", true}, {"A", false}, {"A", true}}, "A"},
        {{{"B", true}, {"A", true}, {"C", true}, {"A", false}, {"C", false}}, "B"},
        {{{"A", true}, {"A", false}}, "none"},
        {{}, "none"},
    };
    for (const Case& c : cases) {
        std::string order;
        for (const auto& [name, on] : c.steps) {
            order += std::string(name) + (on ? " on, " : " off, ");
        }
        SCOPED_TRACE(order);
        // Frame by frame, as timelines and game code switch views; and all within one frame, with
        // someone asking in between.
        CameraRig byFrame;
        for (const auto& [name, on] : c.steps) {
            byFrame.turn(name, on);
            byFrame.engine.step();
        }
        EXPECT_EQ(byFrame.active(), c.expected);
        // "none" is not a key in the map, so cases without a leader skip the position check.
        if (const auto leader = byFrame.views.find(c.expected); leader != byFrame.views.end()) {
            expectNear(byFrame.camera->transform().position(), leader->second->transform().position());
        }

        CameraRig inOneFrame;
        for (const auto& [name, on] : c.steps) {
            inOneFrame.turn(name, on);
            // The answer is dropped on purpose: a question asked halfway must not change what the
            // final one reports.
            inOneFrame.active();
        }
        EXPECT_EQ(inOneFrame.active(), c.expected);
    }
}

TEST(CameraTest, CamerasThatAreOffDisabledOrGoneStepAside) {
    CameraRig rig;
    rig.turn("A", true);
    rig.engine.step();
    rig.turn("B", true);
    rig.engine.step();
    // A stays on through the whole test, so it is the fallback here. No step runs between the
    // switch and the question, which shows that the answer does not wait for a frame.
    rig.views["B"]->setEnabled(false);
    EXPECT_EQ(rig.active(), "A");
    rig.views["B"]->setEnabled(true);
    EXPECT_EQ(rig.active(), "B");

    // Switching off a parent switches the view off; switching it on again counts as switching on.
    Object& dolly = rig.engine->createObject("Dolly");
    rig.views["C"]->object().setParent(&dolly);
    rig.turn("C", true);
    EXPECT_EQ(rig.active(), "C");
    // C's own switch stays on; only its parent goes off. That alone must take C out of the lead
    // and hand it to B.
    dolly.setActive(false);
    EXPECT_EQ(rig.active(), "B");
    rig.engine.step();
    dolly.setActive(true);
    EXPECT_EQ(rig.active(), "C");

    // Asked once before the next frame and once after it: a destroyed view must stop leading at
    // once and must not return when the frame has run.
    rig.engine->destroy(rig.views["C"]->object());
    EXPECT_EQ(rig.active(), "B");
    rig.engine.step();
    EXPECT_EQ(rig.active(), "B");
}

TEST(CameraTest, AVirtualCameraFacesItsTargetEveryFrameWhileActive) {
    CameraRig rig;
    Object& toy = rig.engine->createObject("Toy");
    // A stands at (1, 0, 0), so the way to the toy is (10, 0, 10). After the toy moves to (1, 5,
    // 10) it is (0, 5, 10).
    toy.transform().setPosition({11, 0, 10});
    VirtualCamera& view = *rig.views["A"];
    view.setLookAt(&toy);
    VirtualCamera& idle = *rig.views["B"];
    idle.setLookAt(&toy);
    // B has a target but is never switched on, so its rotation must stay exactly as it is here,
    // which is why it is compared without a tolerance later.
    const glm::quat idleTurn = idle.transform().rotation();
    rig.turn("A", true);
    rig.engine.step();
    expectNear(view.transform().forward(), glm::normalize(glm::vec3(10, 0, 10)));
    // The camera that follows it took the aimed view in the same frame, though its late step came first.
    expectNear(rig.camera->transform().forward(), glm::normalize(glm::vec3(10, 0, 10)));

    toy.transform().setPosition({1, 5, 10});
    rig.engine.step();
    expectNear(view.transform().forward(), glm::normalize(glm::vec3(0, 5, 10)));
    expectNear(rig.camera->transform().forward(), glm::normalize(glm::vec3(0, 5, 10)));
    EXPECT_EQ(idle.transform().rotation(), idleTurn);

    // Without a target the view keeps its last direction instead of turning back or following the
    // toy to its new place.
    view.setLookAt(nullptr);
    toy.transform().setPosition({-20, 0, 0});
    rig.engine.step();
    expectNear(view.transform().forward(), glm::normalize(glm::vec3(0, 5, 10)));
    // A target that is gone is no target.
    view.setLookAt(&toy);
    rig.engine->destroy(toy);
    rig.engine.step();
    rig.engine.step();
    // The reference must read as null once its object is destroyed, even though nobody called
    // setLookAt(nullptr).
    EXPECT_EQ(view.lookAt.get(), nullptr);
}

TEST(CameraTest, APoseBlendMovesEvenlyAndTurnsTheShortWay) {
    const glm::quat quarterTurn = engine::eulerToQuat({0, 90, 0});
    const CameraPose from{{0, 0, 0}, glm::quat(1, 0, 0, 0), 40.0f};
    const CameraPose to{{10, -4, 2}, quarterTurn, 80.0f};
    const struct {
        float t;
        glm::vec3 position;
        float yaw;
        float fieldOfView;
    } cases[] = {
        {0.0f, {0, 0, 0}, 0.0f, 40.0f}, {0.5f, {5, -2, 1}, 45.0f, 60.0f}, {1.0f, {10, -4, 2}, 90.0f, 80.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        const CameraPose blended = CameraPose::blend(from, to, c.t);
        expectNear(blended.position, c.position);
        EXPECT_NEAR(blended.fieldOfView, c.fieldOfView, 1e-4f);
        // Turns are compared by where they send the +z axis, because q and −q have different
        // components but point the same way. Halfway, a yaw from 0 to 90 must give 45.
        expectNear(blended.rotation * glm::vec3(0, 0, 1),
                   engine::eulerToQuat({0, c.yaw, 0}) * glm::vec3(0, 0, 1));
        // −q is the same turn as q; the blend must not swing the long way round to get there.
        const CameraPose viaNegated = CameraPose::blend(from, {to.position, -quarterTurn, 80.0f}, c.t);
        expectNear(viaNegated.rotation * glm::vec3(0, 0, 1), blended.rotation * glm::vec3(0, 0, 1));
    }
}

TEST(CameraTest, TheCameraBlendsFromViewToViewOverTheBlendTime) {
    CameraRig rig;
    Camera& camera = *rig.camera;
    camera.blendTime = 1.0f;
    VirtualCamera& a = *rig.views["A"];
    VirtualCamera& b = *rig.views["B"];
    a.transform().setPosition({0, 0, 0});
    a.fieldOfView = 40.0f;
    b.transform().setPosition({10, 0, 0});
    b.transform().setEulerAngles({0, 90, 0});
    b.fieldOfView = 80.0f;
    const float dt = 0.25f;

    rig.turn("A", true);
    rig.engine.step(1, dt);
    // The first view is taken at once.
    expectNear(camera.transform().position(), {0, 0, 0});
    EXPECT_FLOAT_EQ(camera.fieldOfView, 40.0f);

    // Eased: 0.25 s into a 1 s blend is 15.625 % of the way, half the time half the way.
    rig.turn("B", true);
    // The shares follow 3t² − 2t³: at t = 0.25 that is 0.1875 − 0.03125 = 0.15625. The first is 0
    // because the step that notices the switch only starts the blend. The second 1.0 shows that it
    // stays put after arriving.
    const float expected[] = {0.0f, 0.15625f, 0.5f, 0.84375f, 1.0f, 1.0f};
    for (float share : expected) {
        rig.engine.step(1, dt);
        SCOPED_TRACE(share);
        expectNear(camera.transform().position(), {10.0f * share, 0, 0});
        // The field of view uses the same share as the position: at 0.5 the camera is at x = 5 and
        // sees 60 degrees.
        EXPECT_NEAR(camera.fieldOfView, 40.0f + 40.0f * share, 1e-4f);
    }
    // Arrived, it keeps following the view as it moves.
    b.transform().setPosition({20, 0, 0});
    rig.engine.step(1, dt);
    expectNear(camera.transform().position(), {20, 0, 0});
    expectNear(camera.transform().forward(), {1, 0, 0});

    // Back to A, and halfway there on to B again: each blend starts from what the camera shows, so
    // the picture never jumps.
    rig.turn("B", false);
    // Three steps give shares 0, 0.15625 and 0.5, so the camera is halfway from x = 20 back to A
    // at 0, which is 10.
    rig.engine.step(3, dt);
    expectNear(camera.transform().position(), {10, 0, 0});
    rig.turn("B", true);
    rig.engine.step(1, dt);
    expectNear(camera.transform().position(), {10, 0, 0});
    rig.engine.step(1, dt);
    // The new blend runs from 10, where the camera was interrupted, to B at 20. Its second step
    // covers 0.15625 of those 10 units and lands at 11.5625.
    expectNear(camera.transform().position(), {10.0f + 10.0f * 0.15625f, 0, 0});
}

TEST(CameraTest, TheViewMatrixLooksDownMinusZWithRightAndUpKept) {
    CameraRig rig;
    Camera& camera = *rig.camera;
    camera.transform().setPosition({1, 2, 3});
    camera.transform().setEulerAngles({0, 90, 0});  // looking along +x
    const glm::mat4 view = camera.viewMatrix();
    const glm::mat4 projection = camera.projectionMatrix(4.0f / 3.0f);
    const auto eye = [&](glm::vec3 world) { return glm::vec3(view * glm::vec4(world, 1.0f)); };
    const auto screen = [&](glm::vec3 world) {
        const glm::vec4 clip = projection * view * glm::vec4(world, 1.0f);
        // Dividing by w turns clip coordinates into screen coordinates from −1 to 1.
        return glm::vec3(clip) / clip.w;
    };
    const glm::vec3 place(1, 2, 3);
    expectNear(eye(place), {0, 0, 0});
    expectNear(eye(place + camera.transform().forward() * 5.0f), {0, 0, -5});
    expectNear(eye(place + camera.transform().right()), {1, 0, 0});
    expectNear(eye(place + camera.transform().up()), {0, 1, 0});

    const glm::vec3 ahead = place + camera.transform().forward() * 10.0f;
    // Only x and y are under test, so z is compared with itself. A point straight ahead must fall
    // in the middle of the screen.
    expectNear(screen(ahead), {0, 0, screen(ahead).z});
    EXPECT_GT(screen(ahead + camera.transform().right()).x, 0.0f);
    EXPECT_GT(screen(ahead + camera.transform().up()).y, 0.0f);
    // Depth runs from −1 at the near plane to 1 at the far plane, the OpenGL range.
    EXPECT_NEAR(screen(place + camera.transform().forward() * camera.nearClip).z, -1.0f, 1e-4f);
    EXPECT_NEAR(screen(place + camera.transform().forward() * camera.farClip).z, 1.0f, 1e-3f);
}

// How far across the view reaches at a distance of 1, as a half-width: the same on every screen
// narrower than the camera's narrowest aspect, wider beyond it; the vertical angle rules otherwise.
TEST(CameraTest, ANarrowScreenKeepsTheWidthOfTheNarrowestAspect) {
    CameraRig rig;
    Camera& camera = *rig.camera;
    camera.fieldOfView = 50.0f;
    const float tanHalf = std::tan(glm::radians(25.0f));
    // The first diagonal entry of a perspective matrix is 1 / (aspect · tan(half angle)), so its
    // inverse is the half-width at distance 1. The second entry gives the half-height in the same
    // way.
    const auto halfWidth = [&](float aspect) { return 1.0f / camera.projectionMatrix(aspect)[0][0]; };
    const auto halfHeight = [&](float aspect) { return 1.0f / camera.projectionMatrix(aspect)[1][1]; };
    struct Case {
        float narrowest;
        float aspect;
        float halfWidth;
        float halfHeight;
    };
    const float wide = 19.5f / 9.0f;
    // On 480 x 900 the width is held at tanHalf · 4/3, and dividing by the aspect gives a
    // half-height of 2.5 · tanHalf: the vertical angle opens up to keep the width. At exactly 4/3
    // both rules agree.
    const Case cases[] = {
        {0.0f, 0.5f, tanHalf * 0.5f, tanHalf},  // off: the vertical angle holds
        {4.0f / 3.0f, 4.0f / 3.0f, tanHalf * 4.0f / 3.0f, tanHalf},
        {4.0f / 3.0f, wide, tanHalf * wide, tanHalf},  // wider: more across
        {4.0f / 3.0f, 480.0f / 900.0f, tanHalf * 4.0f / 3.0f, tanHalf * 4.0f / 3.0f * 900.0f / 480.0f},
        {4.0f / 3.0f, 1.0f, tanHalf * 4.0f / 3.0f, tanHalf * 4.0f / 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.narrowest << " at " << c.aspect);
        camera.narrowestAspect = c.narrowest;
        EXPECT_NEAR(halfWidth(c.aspect), c.halfWidth, 1e-5f);
        EXPECT_NEAR(halfHeight(c.aspect), c.halfHeight, 1e-5f);
    }
}

// On a screen taller than wide a view stands at its upright offset, in its parent's frame, faces its
// target from there and sees with its upright angle; held sideways it is as authored, nearer its
// target beyond its widest ratio.
TEST(CameraTest, TheViewFollowsTheScreensShape) {
    CameraRig rig;
    Object& toy = rig.engine->createObject("Toy");
    toy.transform().setPosition({0, 0, 10});
    Object& pivot = rig.engine->createObject("Pivot");
    // The turned pivot tells the parent's frame from the world's: local (0, 0, -10) is (-10, 0, 0)
    // in the world. An offset added in the wrong frame would still pass for a pure lift, but not
    // the base position.
    pivot.transform().setLocalEulerAngles({0, 90, 0});
    Object& holder = rig.engine->createObject("Holder", &pivot);
    holder.transform().setLocalPosition({0, 0, -10});
    VirtualCamera& view = holder.addComponent<VirtualCamera>();
    view.fieldOfView = 50.0f;
    view.uprightOffset = {0, 10, 0};
    view.uprightFieldOfView = 30.0f;
    view.setLookAt(&toy);
    rig.engine.step();

    // No step follows the change of size: pose() must work from the screen as it is when asked.
    rig.engine->input().setScreenSize({1950, 900});
    CameraPose pose = view.pose();
    expectNear(pose.position, pivot.transform().transformPoint({0, 0, -10}));
    EXPECT_EQ(pose.fieldOfView, 50.0f);
    // Wider than its widest ratio it comes nearer its target, to show no more across than at that ratio.
    view.widestAspect = 1.5f;
    const glm::vec3 focus = toy.transform().position();
    const CameraPose nearer = view.pose();
    // 1950 x 900 is about 2.17 wide, so the distance shrinks by 1.5 / 2.17, about 0.69. The view
    // slides along its line to the target and keeps its angle.
    expectNear(nearer.position, focus + (pose.position - focus) * (1.5f * 900.0f / 1950.0f));
    EXPECT_EQ(nearer.fieldOfView, 50.0f);
    // A ratio of 1.4 is below the widest 1.5, so the authored distance is back in full.
    rig.engine->input().setScreenSize({1400, 1000});
    expectNear(view.pose().position, pose.position);

    rig.engine->input().setScreenSize({900, 1950});
    pose = view.pose();
    // The offset adds to the local position, (0, 0, -10) + (0, 10, 0), before the parent's turn is
    // applied, which gives (-10, 10, 0) in the world.
    const glm::vec3 raised = pivot.transform().transformPoint({0, 10, -10});
    expectNear(pose.position, raised);
    expectNear(pose.rotation * glm::vec3(0, 0, 1), glm::normalize(glm::vec3(0, 0, 10) - raised));
    EXPECT_EQ(pose.fieldOfView, 30.0f);
    // The object itself stays where it was authored; only the view moves.
    expectNear(holder.transform().localPosition(), glm::vec3(0, 0, -10));
}

// Adds nothing to the fixture; it gives the tests that load scenes a suite name of their own.
class CameraSceneTest : public render_test::RenderFixture {};

TEST_F(CameraSceneTest, AuthoredCamerasLoadAndTheLastActiveOneLeads) {
    assets_.write("scenes/Room.json", R"({"objects": [
        {"name": "Main Camera", "components": [{"type": "Camera", "backgroundColor": "#102030",
            "fieldOfView": 50, "nearClip": 0.1, "farClip": 200, "blendTime": 0.5}]},
        {"name": "Toy", "localPosition": [0, 0, 10]},
        {"name": "Focamera", "localPosition": [0, 1, 0],
         "components": [{"type": "VirtualCamera", "lookAt": "Toy", "fieldOfView": 35}]},
        {"name": "Secondcamera", "localPosition": [5, 0, 0], "components": [{"type": "VirtualCamera"}]},
        {"name": "FreeLookCamera", "active": false, "components": [{"type": "VirtualCamera"}]},
        {"name": "Sun", "localRotation": [90, 0, 0], "components": [{"type": "Light", "color": "#FFEEDD",
            "intensity": 0.8}]}
    ]})");
    ASSERT_TRUE(engine_->loadScene("Room"));
    ASSERT_EQ(errors(), "");
    auto* camera = engine_->findByPath("Main Camera")->getComponent<Camera>();
    ASSERT_NE(camera, nullptr);
    // Each pair of hex digits is divided by 255, and a colour written without alpha is opaque.
    EXPECT_EQ(camera->backgroundColor, engine::Color(0x10 / 255.0f, 0x20 / 255.0f, 0x30 / 255.0f, 1.0f));
    EXPECT_FLOAT_EQ(camera->nearClip, 0.1f);
    EXPECT_FLOAT_EQ(camera->farClip, 200.0f);
    auto* focamera = engine_->findByPath("Focamera")->getComponent<VirtualCamera>();
    EXPECT_EQ(focamera->lookAt.get(), engine_->findByPath("Toy"));
    EXPECT_FLOAT_EQ(focamera->fieldOfView, 35.0f);

    // Both views are on from the start: the later one in the file counts as switched on last.
    engine_.step();
    EXPECT_EQ(&camera->activeVirtualCamera()->object(), engine_->findByPath("Secondcamera"));
    expectNear(camera->transform().position(), {5, 0, 0});
    engine_->findByPath("Secondcamera")->setActive(false);
    // Sixty frames outlast the 0.5 s blend, so the camera has arrived at Focamera with its place,
    // aim and angle.
    engine_.step(60);
    expectNear(camera->transform().position(), {0, 1, 0});
    expectNear(camera->transform().forward(), glm::normalize(glm::vec3(0, -1, 10)));
    EXPECT_FLOAT_EQ(camera->fieldOfView, 35.0f);

    auto* sun = engine_->findByPath("Sun")->getComponent<engine::Light>();
    ASSERT_NE(sun, nullptr);
    EXPECT_FLOAT_EQ(sun->intensity, 0.8f);
    // A pitch of 90 degrees turns the +z axis straight down.
    expectNear(sun->direction(), {0, -1, 0});
}

TEST_F(CameraSceneTest, BadCameraSettingsAreRefused) {
    // Both ends of the field of view, 0 and 180, are refused. A computed field is refused even
    // when the value given is null.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"type": "Camera", "fieldOfView": 0})", "field 'fieldOfView': expected a field of view"},
        {R"({"type": "Camera", "fieldOfView": 180})", "field 'fieldOfView': expected a field of view"},
        {R"({"type": "VirtualCamera", "fieldOfView": -10})", "field 'fieldOfView': expected a field of view"},
        {R"({"type": "Camera", "nearClip": 0})", "field 'nearClip': expected a positive distance"},
        {R"({"type": "Camera", "farClip": -5})", "field 'farClip': expected a positive distance"},
        {R"({"type": "Camera", "blendTime": -1})", "field 'blendTime': expected a time of 0 or more"},
        {R"({"type": "Camera", "activeVirtualCamera": null})", "field 'activeVirtualCamera' is computed"},
        {R"({"type": "VirtualCamera", "lookAt": "Nowhere"})", "field 'lookAt': no object at path 'Nowhere'"},
    };
    for (const auto& [component, message] : cases) {
        // The logged line may hold more than the message, so a matching part is enough.
        const std::string last = loadAlone("Cam", component).lastLine;
        EXPECT_NE(last.find(message), std::string::npos) << component << "\n  gave: " << last;
    }

    // Clip distances the wrong way round are only seen together: the camera keeps its defaults.
    assets_.write(
        "scenes/Clip.json",
        R"({"objects": [{"name": "Cam", "components": [{"type": "Camera", "nearClip": 50, "farClip": 10}]}]})");
    engine_->loadScene("Clip");
    const std::string logged = errors();
    EXPECT_NE(logged.find("Cam: Camera farClip"), std::string::npos) << logged;
    // A camera made outside the engine supplies the default values, so they are not repeated here.
    // Both distances must be back at their defaults, not just the far one named in the message.
    const Camera defaults;
    auto* camera = engine_->findByPath("Cam")->getComponent<Camera>();
    EXPECT_EQ(camera->nearClip, defaults.nearClip);
    EXPECT_EQ(camera->farClip, defaults.farClip);
}

}  // namespace
