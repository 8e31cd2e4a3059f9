// The first toy as shipped, in a room whose check bar and middle zone stand where the toy needs
// them: the geometry that the room must follow is written here once.
#include <cmath>

#include <gtest/gtest.h>

#include "board/BoardFixture.h"
#include "board/RingModel.h"
#include "platform/input/Touch.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Overlap.h"
#include "platform/physics/SphereCollider.h"
#include "platform/storage/Preferences.h"

using board_testing::BoardFixture;
using board_testing::RoomOptions;

namespace {

// Where the room must put the check bar and the middle zone for the elephant (ring centre at the
// world origin, slots at 210, 180 and 150 degrees, 50 units out).
constexpr float kBarAngle = 180.0f;  // slot 2, straight in front of the player on -z
constexpr float kBarHeight = 9.0f;
const glm::vec3 kBarSize{4.0f, 20.0f, 20.0f};
const glm::vec3 kZoneCenter{5.0f, 10.0f, -18.0f};
const glm::vec3 kZoneSize{38.0f, 24.0f, 10.0f};

RoomOptions elephantRoom(float barAngle = kBarAngle, bool withZone = true) {
    RoomOptions room;
    const float a = glm::radians(barAngle);
    room.barPosition = {50.0f * std::sin(a), kBarHeight, 50.0f * std::cos(a)};
    room.barSize = kBarSize;
    room.barYaw = barAngle;
    room.zoneSize = kZoneSize;
    if (withZone) {
        room.zonePosition = kZoneCenter;
    } else {
        room.zonePosition.reset();
    }
    return room;
}

engine::WorldSphere sphereOf(engine::Object& piece) {
    const auto& s = *piece.getComponent<engine::SphereCollider>();
    const engine::Transform& t = piece.transform();
    return {t.transformPoint(s.center), s.radius * t.lossyScale()};
}

engine::WorldBox boxOf(engine::Object& o) {
    const auto& b = *o.getComponent<engine::BoxCollider>();
    const engine::Transform& t = o.transform();
    return {t.transformPoint(b.center), glm::mat3_cast(t.rotation()), b.size * 0.5f * t.lossyScale()};
}

TEST(Elephant, LoadsAndStartsANewPuzzle) {
    BoardFixture f;
    f.buildRoom(elephantRoom());
    ContainerController& b = f.loadToy("elephant");
    ASSERT_NE(f.toy, nullptr);
    f.step();
    EXPECT_EQ(f.errors(), "");
    EXPECT_EQ(f.toy->tag(), "newToy");
    EXPECT_EQ(b.MentesName, "elephant");
    EXPECT_EQ(b.eredetiJatekDarabok.size(), 3u);
    EXPECT_GT(b.bronzeTime, b.silverTime);
    EXPECT_GT(b.silverTime, b.goldTime);
    EXPECT_TRUE(b.szetosztasFinish);
    EXPECT_TRUE(b.atlatszoMaterial[0]->transparent());
    EXPECT_TRUE(b.secondAtlatszoMaterial->transparent());
    EXPECT_TRUE(b.popUp);
    EXPECT_EQ(f.controller->SecondFocus.get(), b.SecondFocus.get());
    for (const auto& piece : b.eredetiJatekDarabok) {
        EXPECT_FALSE(piece->children().empty()) << piece->name() << " has no detail parts";
    }
}

// A right piece must be fitted before the delayed clear 0.4 s after its send, or it would stay
// unfitted while the turn moves on. Every piece is sent from every slot (the bar standing at that
// slot), at 30 and at 60 frames a second, with the middle zone and without it (then the piece must
// reach its model piece in time on its own).
TEST(Elephant, EveryRightPieceIsFittedWellBeforeTheClear) {
    for (float fps : {30.0f, 60.0f}) {
        for (int slot = 1; slot <= 3; ++slot) {
            for (bool withZone : {true, false}) {
                SCOPED_TRACE(std::to_string(static_cast<int>(fps)) + " fps, slot " + std::to_string(slot) +
                             (withZone ? ", middle zone" : ", no middle zone"));
                const float dt = 1.0f / fps;
                const float barAngle = 240.0f - 30.0f * static_cast<float>(slot);
                BoardFixture f;
                f.buildRoom(elephantRoom(barAngle, withZone));
                ContainerController& b = f.loadToy("elephant");
                f.step(1, dt);
                for (int piece = 0; piece < 3; ++piece) {
                    SCOPED_TRACE("piece " + std::to_string(piece));
                    engine::Object& ring = *b.szetszortJatekdarabok[static_cast<std::size_t>(piece)];
                    engine::Object& model = *b.eredetiJatekDarabok[static_cast<std::size_t>(piece)];
                    f.bringTo(piece, barAngle, dt);
                    ASSERT_TRUE(f.bar->savbe);
                    f.controller->Boxolas();
                    int guard = 0;
                    while (b.turn == piece && ++guard < 20) {
                        f.step(1, dt);
                    }
                    ASSERT_GT(b.turn, piece);
                    const double sentAt = f.engine().preciseTime();
                    const glm::vec3 target = model.transform().position();
                    while (ring.activeSelf() && b.send) {
                        f.step(1, dt);
                    }
                    ASSERT_FALSE(ring.activeSelf()) << "the clear came first";
                    EXPECT_LE(f.engine().preciseTime() - sentAt, 0.25);
                    if (withZone) {
                        EXPECT_FALSE(engine::samePosition(ring.transform().position(), target))
                            << "the flight missed the middle zone";
                    }
                    while (b.send || !f.controller->boxagain) {
                        f.step(1, dt);
                    }
                }
                EXPECT_EQ(b.turn, 4);
                EXPECT_EQ(f.engine().prefs().getString("elephantkirakva"), "kirakva");
                EXPECT_EQ(f.faults(), 0);
            }
        }
    }
}

// The flight's scale rule divides by the distance between a piece's start point and its target.
TEST(Elephant, NoStartPointLiesNearItsTarget) {
    BoardFixture f;
    f.buildRoom(elephantRoom());
    ContainerController& b = f.loadToy("elephant");
    f.step();
    for (std::size_t i = 0; i < 3; ++i) {
        const glm::vec3 target = b.eredetiJatekDarabok[i]->transform().position();
        for (int k = 1; k <= 3; ++k) {
            const RingModel ring{b.sugar, b.Foktavolsag, b.startAngle};
            EXPECT_GT(glm::distance(ring.slotPoint(k, b.yPos[i]), target), 30.0f)
                << "piece " << i << " slot " << k;
        }
    }
}

// However the ring is turned, at most one ring piece stands in the bar and none in the middle zone,
// in a room built to the numbers above (CatalogueToysTest checks every toy in the game's own room).
void expectOnePieceInTheBarAndNoneInTheZone(BoardFixture& f) {
    const engine::WorldBox barBox = boxOf(f.bar->object());
    const engine::WorldBox zoneBox = boxOf(*f.zone);
    int turnsWithAPieceInTheBar = 0;
    for (int degrees = 0; degrees < 360; ++degrees) {
        f.ringCenter->transform().setLocalEulerAngles({0.0f, static_cast<float>(degrees), 0.0f});
        int inBar = 0;
        for (const auto& ring : f.board->szetszortJatekdarabok) {
            inBar += engine::overlaps(barBox, sphereOf(*ring)) ? 1 : 0;
            EXPECT_FALSE(engine::overlaps(zoneBox, sphereOf(*ring))) << degrees;
        }
        EXPECT_LE(inBar, 1) << degrees;
        turnsWithAPieceInTheBar += inBar;
    }
    EXPECT_GT(turnsWithAPieceInTheBar, 3 * 5);  // each piece can be brought in
}

TEST(Elephant, TheBarHoldsOnePieceAtATimeAndTheZoneNone) {
    BoardFixture f;
    f.buildRoom(elephantRoom());
    f.loadToy("elephant");
    f.step();
    expectOnePieceInTheBarAndNoneInTheZone(f);
}

TEST(Elephant, ADragOfAFewHundredPixelsTurnsTheRingByASlot) {
    BoardFixture f;
    f.buildRoom(elephantRoom());
    ContainerController& b = f.loadToy("elephant");
    f.step();
    auto& touch = *f.toy->getComponent<TouchControl>();
    for (int frame = 0; frame < 10; ++frame) {
        engine::Touch t;
        t.phase = engine::TouchPhase::Moved;
        t.deltaPosition = {30.0f, 0.0f};
        f.engine().input().setTouches({t});
        f.step();
    }
    EXPECT_NEAR(touch.Yturn, b.Foktavolsag, 0.5f);
}

}  // namespace
