// Turning the ring with swipes, and choosing a piece through the check bar's contacts.
#include <gtest/gtest.h>

#include "board/BoardFixture.h"
#include "platform/input/Touch.h"
#include "platform/render/Texture.h"

using board_testing::BoardFixture;
using board_testing::RoomOptions;
using engine::Touch;
using engine::TouchPhase;

namespace {

Touch finger(int id, TouchPhase phase, float dx, float dy = 0.0f) {
    Touch t;
    t.fingerId = id;
    t.phase = phase;
    t.deltaPosition = {dx, dy};
    return t;
}

float ringTurn(engine::Object& ring) {
    // The turn about +y in degrees, -180..180.
    const glm::vec3 forward = ring.transform().localRotation() * glm::vec3(0, 0, 1);
    return glm::degrees(std::atan2(forward.x, forward.z));
}

TEST(TouchControl, AddsEveryMovingFingersSidewaysMovementTimesTheFrameTime) {
    struct Case {
        const char* what;
        std::vector<Touch> touches;
        float horizontalSpeed;
        float dt;
        float yturn;
    };
    const Case cases[] = {
        {"one finger, 100 px right", {finger(0, TouchPhase::Moved, 100)}, 5, 0.02f, 10},
        {"the same at twice the frame rate", {finger(0, TouchPhase::Moved, 100)}, 5, 0.01f, 5},
        {"two fingers", {finger(0, TouchPhase::Moved, 100), finger(1, TouchPhase::Moved, -40)}, 5, 0.02f, 6},
        {"a resting finger beside a moving one",
         {finger(0, TouchPhase::Stationary, 80), finger(1, TouchPhase::Moved, 100)},
         5,
         0.02f,
         10},
        {"a resting finger", {finger(0, TouchPhase::Stationary, 100)}, 5, 0.02f, 0},
        {"a finger going down", {finger(0, TouchPhase::Began, 100)}, 5, 0.02f, 0},
        {"a finger lifted", {finger(0, TouchPhase::Ended, 100)}, 5, 0.02f, 0},
        {"a cancelled touch", {finger(0, TouchPhase::Canceled, 100)}, 5, 0.02f, 0},
        {"straight up", {finger(0, TouchPhase::Moved, 0, 300)}, 5, 0.02f, 0},
        {"no finger", {}, 5, 0.02f, 0},
        {"horizontalSpeed left at 0", {finger(0, TouchPhase::Moved, 100)}, 0, 0.02f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BoardFixture f;
        engine::Object& ring = f.engine().createObject("RingCenter");
        ring.transform().setLocalEulerAngles({0.0f, 33.0f, 0.0f});
        auto& touch = f.engine().createObject("Toy").addComponent<TouchControl>();
        touch.szetszortJatekokCenter = engine::Ref<engine::Object>(ring.shared_from_this());
        touch.horizontalSpeed = c.horizontalSpeed;
        f.step(1, c.dt);  // start: Yturn from 0

        f.engine().input().setTouches(c.touches);
        f.step(1, c.dt);
        EXPECT_NEAR(touch.Yturn, c.yturn, 1e-4f);
        const bool moved = std::any_of(c.touches.begin(), c.touches.end(),
                                       [](const Touch& t) { return t.phase == TouchPhase::Moved; });
        // A frame with a moving finger sets the ring to -Yturn; any other leaves it as it was.
        EXPECT_NEAR(ringTurn(ring), moved ? -c.yturn : 33.0f, 1e-3f);

        f.step(1, c.dt);  // the same touches again: the turn accumulates without bound
        EXPECT_NEAR(touch.Yturn, 2.0f * c.yturn, 1e-4f);
    }
}

TEST(TouchControl, WithoutARingCentreDoesNothing) {
    BoardFixture f;
    auto& touch = f.engine().createObject("Toy").addComponent<TouchControl>();
    touch.horizontalSpeed = 5.0f;
    f.engine().input().setTouches({finger(0, TouchPhase::Moved, 100)});
    f.step(2, 0.02f);
    EXPECT_EQ(touch.Yturn, 0.0f);
}

// The check bar's contacts choose the piece to send.
class CheckBarContacts : public ::testing::Test {
  protected:
    void SetUp() override {
        RoomOptions room;
        room.zonePosition.reset();
        f.buildRoom(room);
        b = &f.buildToy();
        f.step();
    }
    void standAt(int piece, float degrees) {
        f.turnRingTo(piece, degrees);
        f.step(2);  // at 60 frames a second a physics step runs in at least one of two frames
    }

    BoardFixture f;
    ContainerController* b = nullptr;
};

TEST_F(CheckBarContacts, EnteringAndLeavingMakeThePieceTheId) {
    b->id = 7;
    standAt(1, 180.0f);
    EXPECT_EQ(b->id, 1);
    EXPECT_TRUE(f.bar->savbe);
    EXPECT_TRUE(b->ellenorzosavAktiv);

    b->id = 7;
    standAt(1, 90.0f);
    EXPECT_EQ(b->id, 1);  // the piece that leaves
    EXPECT_FALSE(f.bar->savbe);
    EXPECT_FALSE(b->ellenorzosavAktiv);
}

TEST_F(CheckBarContacts, WhileIdcheckIsOffTheIdStaysButTheBarLights) {
    f.controller->idcheck = false;
    b->id = 2;
    standAt(0, 180.0f);
    EXPECT_EQ(b->id, 2);
    EXPECT_TRUE(f.bar->savbe);
    EXPECT_TRUE(b->ellenorzosavAktiv);
    standAt(0, 90.0f);
    EXPECT_EQ(b->id, 2);
    EXPECT_FALSE(f.bar->savbe);
    EXPECT_FALSE(b->ellenorzosavAktiv);
}

TEST_F(CheckBarContacts, WhenOnePieceLeavesAsAnotherEntersTheLastReportDecides) {
    standAt(0, 180.0f);
    ASSERT_EQ(b->id, 0);
    // In one physics step piece 2 enters and piece 0 leaves; starts are reported before ends.
    f.ringCenter->transform().setLocalEulerAngles({0.0f, 180.0f - f.slotAngle(2), 0.0f});
    f.step(2);
    EXPECT_EQ(b->id, 0);
    EXPECT_FALSE(f.bar->savbe);
    EXPECT_FALSE(b->ellenorzosavAktiv);
}

TEST(MiddleZoneContact, FollowsThePieceInAndOut) {
    BoardFixture f;
    f.buildRoom();
    ContainerController& b = f.buildToy();
    f.step();
    engine::Object& ring = *b.szetszortJatekdarabok[1];
    ring.transform().setPosition(f.zone->transform().position());
    f.step(2);
    EXPECT_TRUE(b.inCenter);
    EXPECT_FALSE(f.bar->savbe);  // the middle zone is not the check bar
    ring.transform().setLocalPosition(b.kezdopontok[1]);
    f.step(2);
    EXPECT_FALSE(b.inCenter);
}

// The bar is lit with a scrolling arrow while a piece stands in it and shows its empty look
// otherwise; the arrow goes on from where it stopped.
TEST(CheckBarLook, ScrollsTheArrowOnlyWhileAPieceIsIn) {
    BoardFixture f;
    RoomOptions room;
    room.zonePosition.reset();
    f.buildRoom(room);
    ellenorzosavcontroller& bar = *f.bar;
    f.step(1, 0.02f);
    ASSERT_TRUE(bar.mymat);
    EXPECT_EQ(bar.mrend.get(), bar.object().getComponent<engine::Renderer>());
    EXPECT_EQ(bar.mymat->name(), "bar_lit");
    EXPECT_EQ(bar.mrend->sharedMaterial(), bar.secondMat);

    bar.savbe = true;
    f.step(10, 0.02f);  // speed 0.5: 0.1 texture units
    EXPECT_EQ(bar.mrend->sharedMaterial(), bar.mymat);
    EXPECT_EQ(bar.mymat->texture("_BaseMap"), bar.nyilTex);
    EXPECT_NEAR(bar.yy, 0.1f, 1e-5f);
    EXPECT_NEAR(bar.mymat->textureOffset("_BaseMap").y, -0.1f, 1e-5f);
    EXPECT_EQ(bar.mymat->textureOffset("_BaseMap").x, 0.0f);

    bar.savbe = false;
    f.step(5, 0.02f);
    EXPECT_EQ(bar.mrend->sharedMaterial(), bar.secondMat);
    EXPECT_EQ(bar.mymat->texture("_BaseMap"), bar.defaultTex);
    EXPECT_EQ(bar.mymat->textureOffset("_BaseMap"), glm::vec2(0.0f));
    EXPECT_NEAR(bar.yy, 0.1f, 1e-5f);

    bar.savbe = true;
    f.step(10, 0.02f);
    EXPECT_NEAR(bar.yy, 0.2f, 1e-5f);
    EXPECT_NEAR(bar.mymat->textureOffset("_BaseMap").y, -0.2f, 1e-5f);
}

}  // namespace

// The keys turn the ring a slot at a time and let it settle with a piece in the bar.
class TurnBySlots : public ::testing::Test {
  protected:
    void SetUp() override {
        f.buildRoom();
        board_testing::ToyOptions toy;
        toy.pieces = 5;
        toy.startAngle = 7.0f;  // slots at 7 - 30k: at Yturn 0 none stands in the bar (at 180)
        b = &f.buildToy(toy);
        f.step();
        touch = b->object().getComponent<TouchControl>();
        touch->horizontalSpeed = 5.0f;
    }
    void startAt(float yturn) {
        touch->Yturn = yturn;
        f.ringCenter->transform().setLocalEulerAngles({0.0f, -yturn, 0.0f});
    }
    void settle() { f.step(60, 0.02f); }
    // How far the slots stand from the bar, in degrees about the ring centre: 0 when one of them
    // (taken or not) stands in it.
    float offBar() const {
        const glm::vec3 p = b->szetszortJatekdarabok[0]->transform().position();
        const float angle = glm::degrees(std::atan2(p.x, p.z));
        return std::abs(std::remainder(angle - 180.0f, b->Foktavolsag));
    }

    BoardFixture f;
    ContainerController* b = nullptr;
    TouchControl* touch = nullptr;
};

TEST_F(TurnBySlots, ATapGoesOnToTheNextSlotInItsDirection) {
    struct Case {
        float from;
        int direction;
        float to;
    };
    // A slot stands in the bar at Yturn 7 + 30k.
    const Case cases[] = {
        {7.0f, 1, 37.0f},     {7.0f, -1, -23.0f},     {15.0f, 1, 37.0f},   {15.0f, -1, 7.0f},
        {7.0004f, 1, 37.0f},  {6.9996f, -1, -23.0f},  // within a hair of a slot counts as on it
        {-100.0f, 1, -83.0f}, {-100.0f, -1, -113.0f}, {400.0f, 1, 427.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.from << " direction " << c.direction);
        startAt(c.from);
        touch->turnSlot(c.direction);
        f.step(1, 0.02f);
        // It turns there over a few frames, not at once.
        EXPECT_GT(std::abs(touch->Yturn - c.from), 0.0f);
        EXPECT_LT(std::abs(touch->Yturn - c.from), std::abs(c.to - c.from));
        settle();
        EXPECT_NEAR(touch->Yturn, c.to, 1e-3f);
        EXPECT_LT(offBar(), 1e-2f);
    }
}

TEST_F(TurnBySlots, TurnsWhileSettlingAddUpAndAFingerTakesOver) {
    startAt(7.0f);
    touch->turnSlot(1);
    f.step(1, 0.02f);
    touch->turnSlot(1);  // the key repeats before the ring settled: one slot further
    settle();
    EXPECT_NEAR(touch->Yturn, 67.0f, 1e-3f);

    touch->turnSlot(-1);
    f.step(1, 0.02f);
    const float fingerFrom = touch->Yturn;
    f.engine().input().setTouches({finger(0, TouchPhase::Moved, 10)});
    f.step(1, 0.02f);
    f.engine().input().setTouches({});
    settle();
    EXPECT_NEAR(touch->Yturn, fingerFrom + 1.0f, 1e-3f);  // 0.02 s × 5 × 10 px, and no settling after
}

TEST_F(TurnBySlots, WithoutABoardOrABarNothingTurns) {
    startAt(15.0f);
    b->Foktavolsag = 0.0f;
    touch->turnSlot(1);
    settle();
    EXPECT_EQ(touch->Yturn, 15.0f);
    b->Foktavolsag = 30.0f;
    touch->turnSlot(0);
    settle();
    EXPECT_EQ(touch->Yturn, 15.0f);
}
