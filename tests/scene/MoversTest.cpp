#include <gtest/gtest.h>

#include <vector>

#include <nlohmann/json.hpp>

#include "SceneFixture.h"
#include "scene/Comic.h"
#include "scene/LookAtController.h"
#include "scene/Pathfinder.h"
#include "scene/TurnOFF.h"
#include "scene/padloController.h"

using scene_testing::angleGap;
using scene_testing::SceneFixture;

namespace {

// A physics step that binary floats hold exactly, one per frame, so arrivals and waits end on a
// known step.
constexpr float kStep = 0.125f;

// A mover at the origin and its route, one frame per physics step.
struct Route : SceneFixture {
    Pathfinder& mover;
    explicit Route(glm::vec3 start = glm::vec3(0.0f))
        : mover(object("Mover", start).addComponent<Pathfinder>()) {
        engine().time().fixedDeltaTime = kStep;
    }
    engine::Object& point(const char* name, glm::vec3 at, float wait, float speed, bool face) {
        engine::Object& p = object(name, at);
        add(p, wait, speed, face);
        return p;
    }
    void add(engine::Object& p, float wait, float speed, bool face) {
        mover.TargetPoints.push_back(engine::refTo(&p));
        mover.WaitTimes.push_back(wait);
        mover.Speed.push_back(speed);
        mover.FaceToTarget.push_back({face});
    }
    glm::vec3 at() { return mover.transform().position(); }
    void steps(int n) { step(n, kStep); }
    int index() const;
};

// Read through the described state, as the console shows it.
int Route::index() const {
    struct Out : engine::SaveContext {
        void writeObject(const engine::Object*, engine::Json&) const override {}
    } out;
    engine::Json j;
    Pathfinder::fields().field("currenttargetindex")->write(mover, j, out);
    return j.get<int>();
}

TEST(Pathfinder, TravelsEachLegAtItsSpeedWaitsAndLoopsBack) {
    Route r;
    r.point("A", {1.0f, 0.0f, 0.0f}, 0.5f, 2.0f, false);  // 0.25 per step: 4 steps
    r.point("B", {1.0f, 0.0f, 1.0f}, 0.0f, 1.0f, false);  // 0.125 per step: 8 steps
    r.steps(1);                                           // start, then the first physics step
    EXPECT_EQ(r.at().x, 0.25f);
    r.steps(3);
    EXPECT_EQ(r.at(), glm::vec3(1.0f, 0.0f, 0.0f));
    // The wait of 0.5 s starts in the step after the arrival: 4 steps standing, the 4th leaves.
    r.steps(3);
    EXPECT_EQ(r.index(), 0);
    r.steps(1);
    EXPECT_EQ(r.index(), 1);
    EXPECT_EQ(r.at(), glm::vec3(1.0f, 0.0f, 0.0f));  // no move in the step it leaves
    r.steps(1);
    EXPECT_EQ(r.at().z, 0.125f);
    r.steps(7);
    EXPECT_EQ(r.at(), glm::vec3(1.0f, 0.0f, 1.0f));
    // A wait of 0 leaves after one step; the last point leads back to the first.
    r.steps(1);
    EXPECT_EQ(r.index(), 0);
    r.steps(1);
    EXPECT_EQ(r.at(), glm::vec3(1.0f, 0.0f, 0.75f));  // back at the speed of the leg that ends at A
}

TEST(Pathfinder, TurnsOnlyWhenLeavingAPointWhoseFaceFlagIsSet) {
    Route r;
    r.point("A", {0.0f, 0.0f, 0.25f}, 0.0f, 2.0f, true);
    r.point("B", {2.0f, 0.0f, 0.25f}, 0.0f, 2.0f, false);
    r.steps(1);  // arrives at A, still unturned
    EXPECT_EQ(r.mover.transform().rotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    r.steps(1);  // leaves A facing B (+x)
    EXPECT_NEAR(r.mover.transform().forward().x, 1.0f, 1e-5f);
    r.steps(9);  // at B, then leaves B without turning back toward A
    EXPECT_EQ(r.index(), 0);
    EXPECT_NEAR(r.mover.transform().forward().x, 1.0f, 1e-5f);
}

TEST(Pathfinder, ARouteOfOnePointWaitsThereForever) {
    Route r;
    r.point("Only", {0.25f, 0.0f, 0.0f}, 0.25f, 2.0f, false);
    r.steps(1);
    for (int lap = 0; lap < 3; ++lap) {
        r.steps(2);
        EXPECT_EQ(r.index(), 0);
        EXPECT_EQ(r.at(), glm::vec3(0.25f, 0.0f, 0.0f));
    }
}

TEST(Pathfinder, TheLastPointsObjectEarlierInTheListClosesTheLoopThere) {
    Route r;
    r.point("A", {0.25f, 0.0f, 0.0f}, 0.0f, 2.0f, false);
    r.point("B", {0.5f, 0.0f, 0.0f}, 0.0f, 2.0f, false);
    engine::Object& c = r.point("C", {0.75f, 0.0f, 0.0f}, 0.0f, 2.0f, false);
    r.add(c, 0.0f, 2.0f, false);  // the list ends with C again
    r.steps(5);                   // A, leave, B, leave, C
    EXPECT_EQ(r.index(), 2);
    r.steps(1);
    EXPECT_EQ(r.index(), 0);  // leaving entry 2 already goes back to A, never to entry 3
}

TEST(Pathfinder, ALegOfSpeedZeroNeverArrives) {
    Route r;
    r.point("A", {1.0f, 0.0f, 0.0f}, 0.0f, 0.0f, false);
    r.steps(50);
    EXPECT_EQ(r.at(), glm::vec3(0.0f));
    EXPECT_EQ(r.index(), 0);
}

TEST(Pathfinder, ListsThatCannotDescribeARouteAreRefusedAndTheMoverStaysPut) {
    struct Case {
        const char* what;
        int points, waits, speeds, faces;
    };
    const Case cases[] = {
        {"no points", 0, 0, 0, 0}, {"a wait short", 2, 1, 2, 2}, {"a flag short", 2, 2, 2, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Route r;
        for (int i = 0; i < c.points; ++i) {
            r.mover.TargetPoints.push_back(engine::refTo(&r.object("P", {1.0f, 0.0f, 0.0f})));
        }
        r.mover.WaitTimes.assign(static_cast<std::size_t>(c.waits), 0.0f);
        r.mover.Speed.assign(static_cast<std::size_t>(c.speeds), 1.0f);
        r.mover.FaceToTarget.assign(static_cast<std::size_t>(c.faces), FaceFlag{});
        r.steps(3);
        EXPECT_EQ(r.at(), glm::vec3(0.0f));
        EXPECT_TRUE(r.loggedError("Pathfinder"));
    }
}

TEST(Comic, SpinsAboutTheForwardAxisReplacingTheStartingTurn) {
    SceneFixture room;
    engine::Object& o = room.object("Spinner");
    o.transform().setEulerAngles({30.0f, 40.0f, 0.0f});
    o.addComponent<Comic>().speed = 90.0f;
    room.step(1, 0.5f);
    const glm::vec3 e = o.transform().eulerAngles();
    EXPECT_NEAR(angleGap(e.x, 0.0f), 0.0f, 1e-3f);
    EXPECT_NEAR(angleGap(e.y, 0.0f), 0.0f, 1e-3f);
    EXPECT_NEAR(angleGap(e.z, 45.0f), 0.0f, 1e-3f);
    room.step(10, 0.5f);  // 495 degrees: past a whole turn
    EXPECT_NEAR(angleGap(o.transform().eulerAngles().z, 135.0f), 0.0f, 1e-3f);
}

TEST(LookAtController, FacesItsTargetEveryFrameAndIdlesWithoutOne) {
    SceneFixture room;
    engine::Object& target = room.object("Target", {0.0f, 0.0f, 5.0f});
    engine::Object& o = room.object("Looker");
    auto& look = o.addComponent<LookAtController>();
    room.step();
    EXPECT_EQ(o.transform().rotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    look.target = engine::refTo(&target);
    target.transform().setPosition({-5.0f, 0.0f, 0.0f});
    room.step();
    EXPECT_NEAR(o.transform().forward().x, -1.0f, 1e-5f);
    EXPECT_NEAR(o.transform().up().y, 1.0f, 1e-5f);
}

TEST(padloController, EasesTheHeightTowardItsGoalOnlyWhileFollowing) {
    struct Case {
        float speed, dt, expectedY;
    };
    // From y = 0 toward 10: the share of the gap closed is speed × frame time, at most all of it.
    const Case cases[] = {
        {10.0f, 0.05f, 5.0f}, {10.0f, 0.1f, 10.0f}, {10.0f, 0.5f, 10.0f}, {-3.0f, 0.1f, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed * c.dt);
        SceneFixture room;
        engine::Object& floor = room.object("Floor", {3.0f, 0.0f, 4.0f});
        auto& follower = floor.addComponent<padloController>();
        follower.followpos = 10.0f;
        follower.speed = c.speed;
        follower.follow = true;
        room.step(1, c.dt);
        EXPECT_EQ(follower.mypos.get(), &floor);
        EXPECT_NEAR(floor.transform().position().y, c.expectedY, 1e-5f);
        EXPECT_EQ(floor.transform().position().x, 3.0f);
        EXPECT_EQ(floor.transform().position().z, 4.0f);
    }
    SceneFixture room;
    engine::Object& floor = room.object("Floor");
    auto& follower = floor.addComponent<padloController>();
    EXPECT_EQ(follower.speed, 10.0f);
    follower.followpos = 10.0f;
    room.step(5);
    EXPECT_EQ(floor.transform().position().y, 0.0f);
}

TEST(TurnOFF, RemovesItsObjectAfterItsTimeInGameTime) {
    struct Case {
        float time;
        int framesKept;  // frames of 0.1 s after the start frame during which it is still there
    };
    const Case cases[] = {{0.0f, 0}, {0.25f, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        SceneFixture room;
        engine::Object& o = room.object("Doomed");
        o.addComponent<TurnOFF>().time = c.time;
        room.step(1, 0.1f);  // the start frame
        ASSERT_NE(room.engine().findByPath("Doomed"), nullptr);
        room.step(c.framesKept, 0.1f);
        ASSERT_NE(room.engine().findByPath("Doomed"), nullptr);
        room.step(1, 0.1f);
        EXPECT_EQ(room.engine().findByPath("Doomed"), nullptr);
    }
}

}  // namespace
