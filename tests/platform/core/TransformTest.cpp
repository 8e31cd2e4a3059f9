/*
 * Checks the maths helpers against results worked out by hand, then the transforms of real objects
 * in a test engine. The helpers cover turns from Euler angles in degrees, stepping toward a point,
 * position equality and a rising and falling value. The transform tests set a local or world value
 * on one side and read the other, so they cover the conversion through the parent both ways.
 */
#include <gtest/gtest.h>

#include "platform/core/Math.h"
#include "support/Near.h"
#include "support/TestEngine.h"

using testing_support::TestEngine;

using testing_support::expectNear;

namespace {

TEST(MathTest, EulerAnglesApplyZThenXThenY) {
    // Turning about z first then y: a point on +x goes to +y by z, and y leaves it there.
    const glm::quat q = engine::eulerToQuat({0, 90, 90});
    expectNear(q * glm::vec3(1, 0, 0), {0, 1, 0});
    // About x then y: +y goes to +z by x = 90, then to +x by y = 90.
    expectNear(engine::eulerToQuat({90, 90, 0}) * glm::vec3(0, 1, 0), {1, 0, 0});
    // A turn about y measures from +z toward +x.
    expectNear(engine::eulerToQuat({0, 30, 0}) * glm::vec3(0, 0, 1), {0.5f, 0, 0.8660254f});
}

TEST(MathTest, EulerAnglesRoundTrip) {
    // Angles come back between 0 and 360 here: 350 must return as 350, not as -10, although both
    // are the same turn.
    const glm::vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {350, 120, 5}, {0, 270, 0}, {45, 0, 300}};
    for (const glm::vec3& angles : cases) {
        const glm::quat q = engine::eulerToQuat(angles);
        const glm::quat back = engine::eulerToQuat(engine::quatToEuler(q));
        // A quaternion and its negative describe the same turn, so the dot product may be 1 or -1.
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-5f)
            << angles.x << " " << angles.y << " " << angles.z;
        expectNear(engine::quatToEuler(q), angles, 1e-2f);
    }
}

TEST(MathTest, MoveTowardsStopsOnTheTarget) {
    expectNear(engine::moveTowards({0, 0, 0}, {10, 0, 0}, 3), {3, 0, 0});
    expectNear(engine::moveTowards({0, 0, 0}, {1, 0, 0}, 3), {1, 0, 0});
    // Start and target coincide and the step is zero, so there is no direction to normalise; the
    // result must still be the point itself.
    expectNear(engine::moveTowards({2, 2, 2}, {2, 2, 2}, 0), {2, 2, 2});
}

TEST(MathTest, SamePositionBelowTheSquaredDistanceLimit) {
    // The offsets are plain distances. Squared, 9e-6 gives 8.1e-11 and 1.1e-5 gives 1.21e-10, so
    // the limit on the squared distance lies between these two.
    EXPECT_TRUE(engine::samePosition({0, 0, 0}, {0, 0, 9e-6f}));
    EXPECT_FALSE(engine::samePosition({0, 0, 0}, {0, 0, 1.1e-5f}));
}

TEST(MathTest, PingPongRisesAndFalls) {
    // With length 1 the value climbs until t = 1 and falls back to 0 at t = 2, then starts over:
    // 1.5 gives 0.5 on the way down and 2.5 gives 0.5 on the way up.
    const std::pair<float, float> cases[] = {{0.0f, 0.0f}, {0.25f, 0.25f}, {1.0f, 1.0f},
                                             {1.5f, 0.5f}, {2.0f, 0.0f},   {2.5f, 0.5f}};
    for (auto [t, expected] : cases) {
        EXPECT_NEAR(engine::pingPong(t, 1.0f), expected, 1e-5f) << t;
    }
}

TEST(TransformTest, WorldAndLocalFollowTheParent) {
    TestEngine engine;
    engine::Object& parent = engine->createObject("parent");
    parent.transform().setLocalPosition({10, 0, 0});
    parent.transform().setLocalEulerAngles({0, 90, 0});
    parent.transform().setLocalScale(2.0f);
    engine::Object& child = engine->createObject("child", &parent);
    // Scale comes first, then the turn, then the offset: (0, 0, 1) becomes (0, 0, 2), then (2, 0,
    // 0), then (12, 0, 0).
    child.transform().setLocalPosition({0, 0, 1});
    // Local +z of the parent points along world +x after a quarter turn about y.
    expectNear(child.transform().position(), {12, 0, 0});
    // The way back: less the parent's position this is (0, 4, 0), which a turn about y leaves
    // alone, and half of it is (0, 2, 0).
    child.transform().setPosition({10, 4, 0});
    expectNear(child.transform().localPosition(), {0, 2, 0});
    EXPECT_FLOAT_EQ(child.transform().lossyScale(), 2.0f);
}

TEST(TransformTest, ReparentingKeepsTheWorldPlace) {
    TestEngine engine;
    engine::Object& a = engine->createObject("a");
    a.transform().setLocalPosition({1, 2, 3});
    engine::Object& b = engine->createObject("b");
    b.transform().setLocalPosition({5, 0, 0});
    b.transform().setLocalEulerAngles({0, 45, 0});
    a.setParent(&b);
    expectNear(a.transform().position(), {1, 2, 3});
    EXPECT_EQ(a.parent(), &b);
    // Once "a" hangs under "b" it must no longer be listed as a root.
    EXPECT_EQ(engine->roots().size(), 1u);
}

TEST(TransformTest, LookAtKeepsWorldUpUp) {
    TestEngine engine;
    engine::Object& camera = engine->createObject("camera");
    camera.transform().setPosition({0, 5, -10});
    camera.transform().lookAt({0, 0, 0});
    expectNear(camera.transform().forward(), glm::normalize(glm::vec3(0, -5, 10)));
    // A level right axis means the camera has no roll. That would also hold upside down, which the
    // check on the up axis rules out.
    EXPECT_NEAR(camera.transform().right().y, 0.0f, 1e-5f);
    EXPECT_GT(camera.transform().up().y, 0.0f);
}

}  // namespace
