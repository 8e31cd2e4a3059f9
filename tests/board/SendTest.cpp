// Sending a piece: the right one flies in and is fitted, a wrong one is refused and flies home, the
// last one completes the toy; and a toy that carries the assembled mark opens assembled.
#include <algorithm>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "board/BoardFixture.h"
#include "board/MaterialChange.h"
#include "platform/audio/AudioSource.h"
#include "platform/storage/Preferences.h"
#include "platform/timeline/Timeline.h"
#include "platform/ui/Label.h"

using board_testing::BoardFixture;
using board_testing::drawnMaterial;
using board_testing::rendererOf;
using board_testing::RoomOptions;
using board_testing::ToyOptions;

namespace {

constexpr float kDt = 1.0f / 60.0f;

class Sending : public ::testing::Test {
  protected:
    void build(const ToyOptions& toy = {}, const RoomOptions& room = {}) {
        f.buildRoom(room);
        b = &f.buildToy(toy);
        f.step();
    }
    // Turns the ring so that `piece` stands in the bar, and lets the contact be reported.
    void putInBar(int piece) {
        f.bringTo(piece);
        ASSERT_TRUE(f.bar->savbe) << "piece " << piece;
    }
    // The player's send, through the controller; runs frames until the board has taken it.
    // Returns the game time of the board's send.
    double sendFromBar(int piece) {
        putInBar(piece);
        f.step(1);  // the controller copies the bar's piece while it is ready
        const int turnBefore = b->turn;
        const bool sendBefore = b->send;
        f.controller->Boxolas();
        for (int i = 0; i < 10; ++i) {
            f.step(1);
            if (b->send != sendBefore || b->turn != turnBefore) {
                break;
            }
        }
        return f.engine().preciseTime();
    }
    // Frames until `done` holds, at most `limit`; the number of frames run.
    int runUntil(const std::function<bool()>& done, int limit = 600, float dt = kDt) {
        for (int frame = 1; frame <= limit; ++frame) {
            f.step(1, dt);
            if (done()) {
                return frame;
            }
        }
        return -1;
    }
    engine::Object& ring(int i) { return *b->szetszortJatekdarabok[static_cast<std::size_t>(i)]; }
    engine::Object& model(int i) { return *b->eredetiJatekDarabok[static_cast<std::size_t>(i)]; }
    int clipsPlayed(const std::string& name) {
        int n = 0;
        for (const auto& play : f.controller->_audiosurceFX->played()) {
            n += play.clip.find(name) != std::string::npos ? 1 : 0;
        }
        return n;
    }

    BoardFixture f;
    ContainerController* b = nullptr;
};

// While the right piece flies in, its place keeps pulsing in that piece's colours, though the turn
// moved on at the send; once it is fitted the next piece's colours take over.
TEST_F(Sending, ThePlacePulsesInTheFlyingPieceColoursUntilItIsFitted) {
    ToyOptions o;
    o.ColorSpeed = 0.5f;
    o.pieceColors = {{0.9f, 0.1f, 0.1f, 1.0f}, {0.1f, 0.2f, 0.9f, 1.0f}};
    build(o);
    sendFromBar(0);
    f.step(1);
    ASSERT_EQ(b->turn, 1);
    const engine::Color flying = b->actualMeshColor->material()->color("_BaseColor");
    EXPECT_GT(flying.x, flying.z + 0.2f);
    runUntil([&] { return !ring(0).activeSelf(); });
    f.step(1);
    const engine::Color next = b->actualMeshColor->material()->color("_BaseColor");
    EXPECT_GT(next.z, next.x + 0.2f);
}

TEST_F(Sending, TheRightPieceAdvancesTheTurnAndIsFittedOnReachingTheMiddleZone) {
    build();
    const double sentAt = sendFromBar(0);

    // At the send: the turn moves on, the bar empties at once, the clock starts.
    EXPECT_EQ(b->turn, 1);
    EXPECT_EQ(b->oldTurn, 0);
    EXPECT_EQ(b->changeid, 0);
    EXPECT_TRUE(b->send);
    EXPECT_FALSE(b->ellenorzosavAktiv);
    EXPECT_FALSE(f.bar->savbe);
    EXPECT_TRUE(f.controller->TimeStart);
    EXPECT_TRUE(b->firstTouch);
    f.step(1);
    EXPECT_EQ(f.bar->mrend->sharedMaterial(), f.bar->secondMat);  // while the piece is still in it
    EXPECT_LT(glm::distance(ring(0).transform().position(), f.bar->transform().position()), 10.0f);

    const int frames = runUntil([&] { return !ring(0).activeSelf(); });
    ASSERT_GT(frames, 0);
    const double fittedAt = f.engine().preciseTime();
    EXPECT_LT(fittedAt - sentAt, 0.4);
    EXPECT_TRUE(b->send);  // the delayed clear has not come yet
    EXPECT_FALSE(b->inCenter);
    // Still short of the model: the middle zone ended the flight.
    EXPECT_FALSE(engine::samePosition(ring(0).transform().position(), model(0).transform().position()));

    // The model grows: piece 0 in its own look with its details, piece 1 wanted now.
    EXPECT_EQ(rendererOf(model(0)).sharedMaterial(), b->eredetiMaterial[0]);
    EXPECT_EQ(model(0).layer(), "Default");
    const auto* change = model(0).child(0)->getComponent<MaterialChange>();
    EXPECT_EQ(rendererOf(*model(0).child(0)).sharedMaterial(), change->mymat);
    EXPECT_TRUE(model(1).activeSelf());
    EXPECT_EQ(drawnMaterial(model(1)), "highlight");
    EXPECT_EQ(b->actualMeshColor.get(), b->mrend[1].get());
    EXPECT_EQ(b->_director[0]->timeline(), b->popUp);
    EXPECT_TRUE(b->_director[0]->isPlaying());
    EXPECT_EQ(clipsPlayed("fitted"), 1);
    EXPECT_EQ(f.faults(), 0);

    // 0.4 s after the board's send the next send may fly.
    runUntil([&] { return !b->send; });
    EXPECT_NEAR(f.engine().preciseTime() - sentAt, 0.4, kDt / 2.0);
}

// Without the middle zone a right piece flies all the way in, growing from its ring scale (1) toward
// its model scale (1.5) as it goes; a refused one shrinks back to its ring scale on its way home.
TEST_F(Sending, AFlyingPieceGrowsTowardItsModelScaleAndShrinksOnTheWayHome) {
    RoomOptions room;
    room.zonePosition.reset();
    build({}, room);
    sendFromBar(0);
    float largest = 0.0f;
    float previous = 1.0f;
    ASSERT_GT(runUntil([&] {
                  const float scale = ring(0).transform().localScale();
                  EXPECT_GE(scale, previous - 1e-6f) << "the piece shrank on its way in";
                  previous = scale;
                  largest = std::max(largest, scale);
                  return !ring(0).activeSelf();
              }),
              0);
    EXPECT_GT(largest, 1.2f);
    EXPECT_LE(largest, 1.5f + 1e-6f);

    f.step(30);
    sendFromBar(2);  // a wrong piece: turn 1 wants piece 1
    ASSERT_GT(runUntil([&] { return b->TevesJatekElem; }), 0);
    const float refusedAt = ring(2).transform().localScale();
    EXPECT_GT(refusedAt, 1.2f);
    previous = refusedAt;
    ASSERT_GT(runUntil([&] {
                  const float scale = ring(2).transform().localScale();
                  EXPECT_LE(scale, previous + 1e-6f) << "the piece grew on its way home";
                  previous = scale;
                  return !b->send;
              }),
              0);
    EXPECT_FLOAT_EQ(ring(2).transform().localScale(), 1.0f);
}

TEST_F(Sending, AWrongPieceIsRefusedOnceAndFliesHomeAtFiftyUnitsASecond) {
    build();
    const glm::vec3 home = b->kezdopontok[2];
    sendFromBar(2);
    EXPECT_EQ(b->turn, 0);
    EXPECT_EQ(b->changeid, 2);
    EXPECT_EQ(b->oldTurn, 900);
    EXPECT_FALSE(b->forgatasPossible);
    EXPECT_TRUE(b->send);
    EXPECT_TRUE(f.controller->TimeStart);  // a wrong first send starts the clock too

    ASSERT_GT(runUntil([&] { return b->TevesJatekElem; }), 0);
    EXPECT_EQ(f.faults(), 1);
    EXPECT_FALSE(b->inCenter);

    // Home along the ring's own space at 50 units a second, growing back to the ring scale.
    std::vector<float> steps;
    glm::vec3 last = ring(2).transform().localPosition();
    const int frames = runUntil([&] {
        const glm::vec3 now = ring(2).transform().localPosition();
        steps.push_back(glm::distance(now, last));
        last = now;
        EXPECT_GE(ring(2).transform().localScale(), 1.0f - 1e-6f);
        EXPECT_LE(ring(2).transform().localScale(), 1.5f + 1e-6f);
        return !b->send;
    });
    ASSERT_GT(frames, 2);
    for (std::size_t i = 0; i + 2 < steps.size(); ++i) {
        EXPECT_NEAR(steps[i], 50.0f * kDt, 1e-3f) << "frame " << i;
    }
    EXPECT_TRUE(engine::samePosition(ring(2).transform().localPosition(), home));
    EXPECT_FLOAT_EQ(ring(2).transform().localScale(), 1.0f);
    EXPECT_FALSE(b->TevesJatekElem);
    EXPECT_TRUE(b->forgatasPossible);
    EXPECT_EQ(b->turn, 0);
    EXPECT_EQ(f.faults(), 1);
    EXPECT_TRUE(ring(2).activeSelf());
    EXPECT_TRUE(f.bar->savbe);  // it stands in the bar again
}

TEST_F(Sending, WithoutAMiddleZoneArrivalIsRecognisedTheFrameAfterLanding) {
    RoomOptions room;
    room.zonePosition.reset();
    for (int piece : {0, 1}) {  // right, then (in a fresh board) wrong
        SCOPED_TRACE(piece == 0 ? "right piece" : "wrong piece");
        BoardFixture g;
        g.buildRoom(room);
        ContainerController& board = g.buildToy();
        g.step();
        g.turnRingTo(piece, 180.0f);
        g.step(3);
        g.controller->Boxolas();
        g.step(4);
        ASSERT_TRUE(board.send);
        engine::Object& r = *board.szetszortJatekdarabok[static_cast<std::size_t>(piece)];
        const glm::vec3 target =
            board.eredetiJatekDarabok[static_cast<std::size_t>(piece)]->transform().position();
        int landed = 0;
        while (!engine::samePosition(r.transform().position(), target) && landed < 100) {
            g.step(1);
            ++landed;
        }
        ASSERT_LT(landed, 100);
        EXPECT_TRUE(r.activeSelf());
        EXPECT_FALSE(board.TevesJatekElem);
        g.step(1);
        if (piece == 0) {
            EXPECT_FALSE(r.activeSelf());
        } else {
            EXPECT_TRUE(board.TevesJatekElem);
            EXPECT_EQ(g.faults(), 1);
        }
    }
}

TEST_F(Sending, RequestsWithAnEmptyBarOrDuringAFlightAreIgnored) {
    build();
    // An empty bar: neither the controller nor the board starts anything, nor the clock.
    f.controller->Boxolas();
    b->Boxolas(0);
    f.step(5);
    EXPECT_FALSE(b->send);
    EXPECT_FALSE(b->firstTouch);
    EXPECT_FALSE(f.controller->TimeStart);

    // A wrong piece flying home re-enters the bar before it is home: it cannot be sent again.
    sendFromBar(1);
    ASSERT_GT(runUntil([&] { return b->TevesJatekElem; }), 0);
    ASSERT_GT(runUntil([&] { return b->ellenorzosavAktiv; }), 0);
    ASSERT_TRUE(b->send);
    f.controller->TimeStart = false;
    b->Boxolas(1);
    b->Boxolas(0);
    EXPECT_EQ(b->changeid, 1);
    EXPECT_EQ(b->turn, 0);
    ASSERT_GT(runUntil([&] { return !b->send; }), 0);
    EXPECT_EQ(f.faults(), 1);

    // A right piece blocks sends until 0.4 s after it was sent, even when fitted sooner.
    f.step(30);
    sendFromBar(0);
    ASSERT_EQ(b->turn, 1);
    f.bringTo(1);
    ASSERT_TRUE(b->ellenorzosavAktiv);
    ASSERT_TRUE(b->send);
    b->Boxolas(1);
    EXPECT_EQ(b->turn, 1);
    EXPECT_EQ(b->changeid, 0);
    // Later sends leave the clock alone: only the first one of the attempt starts it.
    EXPECT_FALSE(f.controller->TimeStart);
}

TEST_F(Sending, ASendNamingNoPieceIsRefusedWithAnError) {
    ToyOptions toy;
    toy.ringPieces = 4;  // a spare ring piece beyond the model's three
    build(toy);
    b->ellenorzosavAktiv = true;
    for (int idt : {3, -1, 900}) {
        b->Boxolas(idt);
        EXPECT_FALSE(b->send) << idt;
    }
    EXPECT_NE(f.errors().find("Boxolas(3) names no piece"), std::string::npos);
}

TEST_F(Sending, WithOnePieceTheFirstRightSendCompletesTheToy) {
    ToyOptions toy;
    toy.pieces = 1;
    build(toy);
    EXPECT_EQ(b->puffernumber[0], 1);
    sendFromBar(0);
    // The controller's finish ran inside the send: turn ends at N + 1.
    EXPECT_EQ(b->turn, 2);
    EXPECT_FALSE(f.controller->TimeStart);
    EXPECT_FALSE(b->actualMeshColor);
    EXPECT_EQ(rendererOf(model(0)).sharedMaterial(), b->eredetiMaterial[0]);
    EXPECT_EQ(f.engine().prefs().getString("fixturekirakva"), "kirakva");
    // It still flies in and is fitted; the fitting changes nothing more.
    ASSERT_GT(runUntil([&] { return !ring(0).activeSelf(); }), 0);
    EXPECT_EQ(rendererOf(model(0)).sharedMaterial(), b->eredetiMaterial[0]);
    EXPECT_EQ(clipsPlayed("fitted"), 0);
}

TEST_F(Sending, SendingEveryPieceInOrderCompletesTheToy) {
    ToyOptions toy;
    toy.pieces = 3;
    build(toy);
    engine::Object& finishObject = f.engine().createObject("Confetti", f.toy);
    finishObject.setActive(false);
    b->finishActivate = engine::Ref<engine::Object>(finishObject.shared_from_this());
    auto& director = f.engine().createObject("Show", f.toy).addComponent<engine::TimelinePlayer>();
    director.playOnAwake = false;
    director.setTimeline(engine::Timeline::fromJson(engine::Json::parse(R"({"duration": 1})"), "show"));
    b->finishDirectorActivate = engine::Ref<engine::TimelinePlayer>(
        std::static_pointer_cast<engine::TimelinePlayer>(director.shared_from_this()));

    for (int piece = 0; piece < 3; ++piece) {
        sendFromBar(piece);
        if (piece < 2) {
            EXPECT_NE(f.engine().prefs().getString("fixturekirakva"), "kirakva");
        }
        ASSERT_GT(runUntil([&] { return !ring(piece).activeSelf(); }), 0) << piece;
        ASSERT_GT(runUntil([&] { return !b->send && f.controller->boxagain; }), 0);
    }
    EXPECT_EQ(b->turn, 4);
    EXPECT_EQ(f.engine().prefs().getString("fixturekirakva"), "kirakva");
    EXPECT_TRUE(finishObject.activeSelf());
    EXPECT_TRUE(director.isPlaying());
    for (int piece = 0; piece < 3; ++piece) {
        EXPECT_TRUE(model(piece).activeSelf());
        EXPECT_EQ(rendererOf(model(piece)).sharedMaterial(),
                  b->eredetiMaterial[static_cast<std::size_t>(piece)]);
        const auto* change = model(piece).child(0)->getComponent<MaterialChange>();
        EXPECT_EQ(rendererOf(*model(piece).child(0)).sharedMaterial(), change->mymat);
    }
    EXPECT_EQ(f.faults(), 0);
}

TEST_F(Sending, AToyWithTheAssembledMarkOpensAssembled) {
    f.buildRoom();
    ContainerController& board = f.buildToy();
    b = &board;
    engine::Object& finishObject = f.engine().createObject("Confetti", f.toy);
    finishObject.setActive(false);
    board.finishActivate = engine::Ref<engine::Object>(finishObject.shared_from_this());
    auto& director = f.engine().createObject("Show", f.toy).addComponent<engine::TimelinePlayer>();
    director.playOnAwake = false;
    director.setTimeline(engine::Timeline::fromJson(engine::Json::parse(R"({"duration": 1})"), "show"));
    board.finishDirectorActivate = engine::Ref<engine::TimelinePlayer>(
        std::static_pointer_cast<engine::TimelinePlayer>(director.shared_from_this()));
    f.engine().prefs().setString("fixturekirakva", "kirakva");
    f.step(3);

    EXPECT_EQ(f.errors(), "");
    EXPECT_EQ(f.controller->_container.get(), &board);
    EXPECT_EQ(f.controller->egyCsillagText->text(), "10 s");
    EXPECT_EQ(f.controller->BestTimeText->text(), "Best time: 00.00 s");
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(ring(i).activeSelf());
        EXPECT_TRUE(model(i).activeSelf());
        EXPECT_EQ(rendererOf(model(i)).sharedMaterial(), f.pieceMaterials[static_cast<std::size_t>(i)]);
    }
    EXPECT_TRUE(finishObject.activeSelf());
    EXPECT_TRUE(director.isPlaying());
    EXPECT_FALSE(board.szetosztasFinish);
    EXPECT_FALSE(board.actualMeshColor);
}

}  // namespace
