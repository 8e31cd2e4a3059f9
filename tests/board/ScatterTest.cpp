// The board's start: the scatter over the slots, the model's materials and the labels it fills.
#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

#include <gtest/gtest.h>

#include "board/BoardFixture.h"
#include "board/MaterialChange.h"
#include "board/Selectobject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/Label.h"

using board_testing::BoardFixture;
using board_testing::drawnMaterial;
using board_testing::rendererOf;
using board_testing::RoomOptions;
using board_testing::ToyOptions;

namespace {

// Where a turn about +y by `degrees` points the forward axis.
glm::vec3 forwardOf(float degrees) {
    // 0 gives +z and 90 gives +x, the same sense in which slot angles are measured.
    return {std::sin(glm::radians(degrees)), 0.0f, std::cos(glm::radians(degrees))};
}

// The angle enters as sine for x and cosine for z, the reverse of the usual circle formula. For 30
// degrees and radius 10 around (3, 7, -2) that is 3 + 5 and -2 + 8.66. The last case adds two full
// turns to 45 degrees and must land on the same point as 45 alone.
TEST(RandomCircle, PointsAreMeasuredFromPlusZTowardPlusX) {
    struct Case {
        glm::vec3 center;
        float radius;
        float ang;
        // World x, then world z in the second component.
        glm::vec2 expected;
    };
    const Case cases[] = {
        {{0, 0, 0}, 50, 0, {0, 50}},
        {{0, 0, 0}, 50, 90, {50, 0}},
        {{0, 0, 0}, 50, -90, {-50, 0}},
        {{0, 0, 0}, 50, 180, {0, -50}},
        {{3, 7, -2}, 10, 30, {3 + 5, -2 + 8.660254f}},  // the centre's height plays no part
        {{0, 0, 0}, 2, 720 + 45, {1.4142135f, 1.4142135f}},
    };
    for (const Case& c : cases) {
        const glm::vec2 p = ContainerController::RandomCircle(c.center, c.radius, c.ang);
        EXPECT_NEAR(p.x, c.expected.x, 1e-4f) << "ang " << c.ang;
        EXPECT_NEAR(p.y, c.expected.y, 1e-4f) << "ang " << c.ang;
    }
}

// Every slot from 1 to N gets exactly one piece, at its place and turn, for ring
// settings of all kinds.
TEST(Szetosztas, IsAPermutationOfTheSlotsAtTheirAngles) {
    struct Ring {
        float sugar, Foktavolsag, startAngle;
    };
    const Ring rings[] = {{50, 30, 0}, {20, 15, 90}, {7.5f, 27.7f, -45}};
    // One piece leaves only one possible order. Thirteen pieces at a spacing of 30 go past a full
    // circle, so slot 13 at -390 lies on slot 1 at -30: slot numbers are unique, places need not
    // be.
    for (int n : {1, 3, 5, 13}) {
        for (const Ring& ring : rings) {
            SCOPED_TRACE("N " + std::to_string(n) + ", sugar " + std::to_string(ring.sugar) +
                         ", Foktavolsag " + std::to_string(ring.Foktavolsag) + ", startAngle " +
                         std::to_string(ring.startAngle));
            // The seed depends on N alone, so a failure repeats, and the three rings of one N are
            // scattered with the same seed.
            BoardFixture f(static_cast<std::uint32_t>(n * 7 + 1));
            f.buildRoom();
            ToyOptions o;
            o.pieces = n;
            o.sugar = ring.sugar;
            o.Foktavolsag = ring.Foktavolsag;
            o.startAngle = ring.startAngle;
            o.yPos = 4.5f;
            o.Allscale = 0.75f;
            // The options are only stored here; the scatter itself runs in the step below.
            ContainerController& b = f.buildToy(o);
            f.step();

            ASSERT_TRUE(b.szetosztasFinish) << f.errors();
            // A sorted copy equal to 1..N proves that no slot is missing and none is used twice.
            // It has to be a copy, because the original order tells which slot each piece got.
            std::vector<int> slots = b.puffernumber;
            std::sort(slots.begin(), slots.end());
            std::vector<int> all(static_cast<std::size_t>(n));
            for (int k = 0; k < n; ++k) {
                all[static_cast<std::size_t>(k)] = k + 1;
            }
            EXPECT_EQ(slots, all);
            // After the scatter randomNum still holds the slot given to the last piece.
            EXPECT_EQ(b.randomNum, b.puffernumber.back());
            ASSERT_EQ(b.kezdopontok.size(), static_cast<std::size_t>(n));

            for (int i = 0; i < n; ++i) {
                const auto ui = static_cast<std::size_t>(i);
                const int r = b.puffernumber[ui];
                // For the first ring, slot 2 lies at -60 degrees, which puts the piece at x =
                // -43.3 and z = 25.
                const float theta = glm::radians(ring.startAngle - ring.Foktavolsag * static_cast<float>(r));
                const glm::vec3 expected(ring.sugar * std::sin(theta), 4.5f, ring.sugar * std::cos(theta));
                engine::Transform& t = b.szetszortJatekdarabok[ui]->transform();
                EXPECT_LT(glm::distance(t.localPosition(), expected), 1e-3f) << "piece " << i;
                // kezdopontok must hold the very place the piece was put at, in the ring centre's
                // local space.
                EXPECT_LT(glm::distance(b.kezdopontok[ui], t.localPosition()), 1e-6f);
                EXPECT_FLOAT_EQ(t.localScale(), 0.75f);
                // The piece's own turn is its slot angle plus one spacing minus 60. On the first
                // ring slot 1 lies at -30 and faces -60, slot 2 lies at -60 and faces -90.
                const float turn = ring.startAngle - 60.0f + ring.Foktavolsag * static_cast<float>(1 - r);
                // Comparing the direction the piece faces, not its angles, keeps turns that differ
                // by 360 degrees equal.
                EXPECT_LT(glm::distance(t.localRotation() * glm::vec3(0, 0, 1), forwardOf(turn)), 1e-5f)
                    << "piece " << i;
            }
            if (n == 1) {
                EXPECT_EQ(b.puffernumber[0], 1);  // the only piece stands one spacing before startAngle
            }
        }
    }
}

// Five pieces have 120 orders, so twelve seeds may repeat a few. The limit allows for that, yet a
// scatter that ignored the seed would give a single order and fail.
TEST(Szetosztas, DrawsDifferentOrdersWithDifferentSeeds) {
    std::set<std::vector<int>> orders;
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        BoardFixture f(seed);
        f.buildRoom();
        ToyOptions o;
        o.pieces = 5;
        f.buildToy(o);
        f.step();
        orders.insert(f.board->puffernumber);
    }
    EXPECT_GT(orders.size(), 3u);
}

// What a new puzzle looks like once its board has started.
TEST(JatekStart, LeavesTheBoardReadyWithPieceZeroHighlighted) {
    BoardFixture f;
    f.buildRoom();
    ToyOptions o;
    o.pieces = 4;
    o.detailsPerPiece = 2;
    ContainerController& b = f.buildToy(o);
    f.step();

    EXPECT_EQ(f.errors(), "");
    EXPECT_TRUE(b.szetosztasFinish);
    EXPECT_EQ(b.turn, 0);
    EXPECT_FALSE(b.send);
    EXPECT_EQ(b.oldTurn, 900);
    EXPECT_TRUE(b.forgatasPossible);
    // maxturn is the index of the last piece, 4 - 1, not the number of pieces.
    EXPECT_EQ(b.maxturn, 3);
    EXPECT_EQ(f.controller->maxTurn, 3);
    // Board and controller must point at each other once the board has started.
    EXPECT_EQ(f.controller->_container.get(), &b);
    EXPECT_EQ(b.Game_controller.get(), f.controller);
    EXPECT_EQ(b.ellsavc.get(), f.bar);
    EXPECT_EQ(b.mrend.size(), 4u);
    EXPECT_EQ(b._director.size(), 4u);
    EXPECT_EQ(b.eredetiMaterial.size(), 4u);
    for (const auto& director : b._director) {
        EXPECT_FALSE(director->playOnAwake);
    }

    for (int i = 0; i < 4; ++i) {
        engine::Object& piece = *b.eredetiJatekDarabok[static_cast<std::size_t>(i)];
        SCOPED_TRACE(piece.name());
        EXPECT_EQ(piece.activeSelf(), i == 0);
        EXPECT_EQ(piece.layer(), i == 0 ? "2DElem" : "Default");
        // The own material is kept as the renderer's own copy of what the toy authored.
        EXPECT_EQ(b.eredetiMaterial[static_cast<std::size_t>(i)]->name(), "piece" + std::to_string(i));
        // The name matches the authored material but the pointer differs, which together show a
        // copy. Without it, painting one piece would also repaint others that share the material.
        EXPECT_NE(b.eredetiMaterial[static_cast<std::size_t>(i)],
                  f.pieceMaterials[static_cast<std::size_t>(i)]);
        // The parts of hidden pieces get the detail highlight too, so the loop checks all four
        // pieces and not just the wanted one.
        for (const auto& detail : piece.children()) {
            EXPECT_EQ(drawnMaterial(*detail), "highlightDetail");
            const auto* change = detail->getComponent<MaterialChange>();
            ASSERT_NE(change, nullptr);
            EXPECT_EQ(change->mrend.get(), detail->getComponent<engine::Renderer>());
            // While the renderer draws the highlight, mymat keeps the part's own material, for
            // piece 1 one whose name begins with "detail1".
            EXPECT_EQ(change->mymat->name().rfind("detail" + std::to_string(i), 0), 0u);
            EXPECT_EQ(detail->layer(), i == 0 ? "2DElem" : "Default");
        }
    }
    EXPECT_EQ(drawnMaterial(*b.eredetiJatekDarabok[0]), "highlight");
    EXPECT_EQ(b.actualMeshColor.get(), b.mrend[0].get());
    // Only the two parts of the wanted piece are listed here, not all eight of the toy.
    EXPECT_EQ(b.secondMrends.size(), 2u);

    // The fixture gives ring pieces only a renderer and a sphere collider, so Selectobject and
    // Rigidbody must come from the board's start.
    for (const auto& ring : b.szetszortJatekdarabok) {
        EXPECT_NE(ring->getComponent<Selectobject>(), nullptr);
        const auto* body = ring->getComponent<engine::Rigidbody>();
        ASSERT_NE(body, nullptr);
        EXPECT_FALSE(body->useGravity);
        EXPECT_TRUE(body->isKinematic);
    }
    const auto* select = b.szetszortJatekdarabok[2]->getComponent<Selectobject>();
    // idNumber is the index of the ring piece in szetszortJatekdarabok.
    EXPECT_EQ(select->idNumber, 2);
    EXPECT_EQ(select->container.get(), &b);
    EXPECT_EQ(select->ellSav.get(), f.bar);
    EXPECT_EQ(select->gamcontroller.get(), f.controller);
}

// A stored time under a minute shows seconds with three decimals. From a minute on it is split, so
// 75.25 becomes 1 m, 15 s and 250 ms. The grade limits drop trailing zeros: 10.0 reads "10 s" and
// 6.5 stays "6.5 s".
TEST(JatekStart, FillsTheStarAndBestTimeLabels) {
    struct Case {
        float bestTime;  // 0: none stored
        std::string shown;
    };
    const Case cases[] = {
        {0.0f, "00.00 s"},
        {59.5f, "59.500 s"},
        {75.25f, "1 m : 15 s : 250 ms"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        BoardFixture f;
        f.buildRoom();
        ContainerController& b = f.buildToy();
        // The limits must be set before the step, since the board writes them into the labels when
        // it starts.
        b.bronzeTime = 10.0f;
        b.silverTime = 6.5f;
        b.goldTime = 4.0f;
        if (c.bestTime > 0.0f) {
            // The key is MentesName followed by "bestTime". For the 0 case nothing is written, so
            // the board meets a missing key.
            f.engine().prefs().setFloat("fixturebestTime", c.bestTime);
        }
        f.step();
        EXPECT_EQ(f.controller->egyCsillagText->text(), "10 s");
        EXPECT_EQ(f.controller->ketCsillagText->text(), "6.5 s");
        EXPECT_EQ(f.controller->haromCsillagText->text(), "4 s");
        EXPECT_EQ(b.BestTimeTextString, c.shown);
        EXPECT_EQ(f.controller->bestTimeOnBoard->text(),
                  "<color=#9EFFF4>Best Time: <color=#FFFA00>" + c.shown);
        EXPECT_EQ(f.controller->BestTimeText->text(), "Best time: " + c.shown);
        // The controller took the grade limits in ujkor, after the labels were written.
        EXPECT_FLOAT_EQ(f.controller->silverTime, 6.5f);
    }
}

// The model for every kind of turn: placed pieces opaque, the wanted one highlighted, the rest
// hidden; after the last send nothing changes.
TEST(MaterialClear, ShowsTheModelForTheTurn) {
    // Each string has one letter per piece. Turn 3 gives "oooh--": pieces 0 to 2 are placed, 3 is
    // wanted, 4 and 5 are still hidden. Six pieces make 5 the last turn with a wanted piece, so 6
    // and 7 lie past the end.
    struct Case {
        int turn;
        std::string expected;  // per piece: o own material, h highlight, - hidden, u unchanged
    };
    const Case cases[] = {
        {0, "h-----"}, {1, "oh----"}, {3, "oooh--"}, {5, "oooooh"}, {6, "uuuuuu"}, {7, "uuuuuu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("turn " + std::to_string(c.turn));
        BoardFixture f;
        f.buildRoom();
        ToyOptions o;
        o.pieces = 6;
        ContainerController& b = f.buildToy(o);
        f.step();
        // A recognisable state to tell "unchanged" apart from anything the call would do.
        for (std::size_t i = 0; i < 6; ++i) {
            // Even pieces on, odd ones off and all of them drawn with the detail highlight is a
            // mix that none of the turns produces.
            b.eredetiJatekDarabok[i]->setActive(i % 2 == 0);
            rendererOf(b.eredetiJatekDarabok[i]).setMaterial(f.detailHighlight);
        }
        // Cleared so that a value found afterwards can only come from the call under test.
        b.actualMeshColor.reset();
        // The turn is set directly, without sending pieces, so that MaterialClear() is tested on
        // its own.
        b.turn = c.turn;
        b.MaterialClear(0);

        for (std::size_t i = 0; i < 6; ++i) {
            engine::Object& piece = *b.eredetiJatekDarabok[i];
            SCOPED_TRACE(piece.name());
            switch (c.expected[i]) {
                case 'o':
                    EXPECT_TRUE(piece.activeSelf());
                    // The pointer is compared, not the name: the piece must get back the very copy
                    // the board kept at its start.
                    EXPECT_EQ(rendererOf(piece).sharedMaterial(), b.eredetiMaterial[i]);
                    EXPECT_EQ(piece.layer(), "Default");
                    break;
                case 'h':
                    EXPECT_TRUE(piece.activeSelf());
                    EXPECT_EQ(drawnMaterial(piece), "highlight");
                    EXPECT_EQ(piece.layer(), "2DElem");
                    EXPECT_EQ(b.actualMeshColor.get(), &rendererOf(piece));
                    break;
                case '-':
                    EXPECT_FALSE(piece.activeSelf());
                    break;
                // For 'u' the prepared state must survive: visibility by even and odd, the detail
                // highlight, and no pulsing renderer.
                default:
                    EXPECT_EQ(piece.activeSelf(), i % 2 == 0);
                    EXPECT_EQ(drawnMaterial(piece), "highlightDetail");
                    EXPECT_FALSE(b.actualMeshColor);
            }
        }
    }
}

// The fixture has one highlight, so 1 is just past the end and -1 lies before it. With turn at 1,
// a call that went ahead would show piece 1 and give piece 0 its own material back, so finding the
// look of turn 0 proves that nothing was touched.
TEST(MaterialClear, WithAMissingHighlightEntryChangesNothing) {
    BoardFixture f;
    f.buildRoom();
    ContainerController& b = f.buildToy();
    f.step();
    b.turn = 1;
    b.MaterialClear(1);
    b.MaterialClear(-1);
    EXPECT_FALSE(b.eredetiJatekDarabok[1]->activeSelf());
    EXPECT_EQ(drawnMaterial(*b.eredetiJatekDarabok[0]), "highlight");
    EXPECT_NE(f.errors().find("MaterialClear(1)"), std::string::npos);
}

// The wanted place wears its own piece's colours, see-through, and pulses: its opacity and its
// brightness rise over 1 / ColorSpeed seconds and fall back over the next, on the highlighted piece
// and each of its details alike.
TEST(ColourPulse, ShowsThePieceOwnColoursAndPulsesTheirOpacity) {
    struct Sample {
        int frames;  // of 0.02 s: the colour shown is that of the time stamp frames × 0.02 s
        float p;     // share of the pulse at that time
    };
    const Sample samples[] = {{25, 0.25f}, {100, 1.0f}, {150, 0.5f}, {200, 0.0f}};
    ToyOptions o;
    o.ColorSpeed = 0.5f;
    o.pieceColors = {{0.9f, 0.1f, 0.1f, 1.0f}, {0.1f, 0.2f, 0.9f, 1.0f}};
    o.detailColor = {0.1f, 0.8f, 0.2f, 1.0f};
    o.detailsPerPiece = 2;
    struct Seen {
        engine::Color piece, detail;
        float low, high;  // the toy's pulse opacities
    };
    // What the wanted place shows at piece `turn` after `frames` frames.
    auto seenAt = [&](int turn, int frames) {
        BoardFixture f;
        f.buildRoom();
        ContainerController& b = f.buildToy(o);
        b.turn = turn;
        b.MaterialClear(0);
        f.step(frames, 0.02f);
        EXPECT_EQ(b.secondMrends.size(), 2u);
        EXPECT_EQ(b.secondMrends[0]->material()->color("_BaseColor"),
                  b.secondMrends[1]->material()->color("_BaseColor"));
        EXPECT_TRUE(b.actualMeshColor->material()->transparent());
        return Seen{b.actualMeshColor->material()->color("_BaseColor"),
                    b.secondMrends[0]->material()->color("_BaseColor"), b.pulseLowOpacity,
                    b.pulseHighOpacity};
    };
    for (const Sample& s : samples) {
        SCOPED_TRACE("after " + std::to_string(s.frames) + " frames");
        const Seen red = seenAt(0, s.frames);
        const Seen blue = seenAt(1, s.frames);
        const float alpha = glm::mix(red.low, red.high, s.p);
        // Each part keeps the hue of its own colour: the red piece reads red, the blue one blue,
        // their green details green.
        EXPECT_GT(red.piece.x, std::max(red.piece.y, red.piece.z) + 0.2f);
        EXPECT_GT(blue.piece.z, std::max(blue.piece.x, blue.piece.y) + 0.2f);
        for (const Seen& seen : {red, blue}) {
            EXPECT_GT(seen.detail.y, std::max(seen.detail.x, seen.detail.z) + 0.2f);
            EXPECT_NEAR(seen.piece.w, alpha, 1e-4f);
            EXPECT_NEAR(seen.detail.w, alpha, 1e-4f);
        }
    }
    // The pulse: at its height the place is plainly more opaque and brighter than at its low.
    const Seen low = seenAt(0, 200);
    const Seen high = seenAt(0, 100);
    EXPECT_GT(high.piece.w, low.piece.w + 0.2f);
    EXPECT_GT(high.piece.y, low.piece.y + 0.2f);
    EXPECT_GT(high.detail.x, low.detail.x + 0.2f);
}

// Whatever the board reads from a renderer is that renderer's own copy, so the pulse and the
// restored materials never repaint a piece that shares an authored material.
TEST(ColourPulse, ChangesOnlyTheHighlightsOwnCopies) {
    BoardFixture f;
    f.buildRoom();
    ToyOptions o;
    o.ColorSpeed = 0.5f;
    ContainerController& b = f.buildToy(o);
    // Pieces 0 and 1 now share one authored material before the board starts, the situation in
    // which a missing copy would show.
    rendererOf(b.eredetiJatekDarabok[1]).setMaterial(f.pieceMaterials[0]);
    // Both colours are noted before the first step, while no pulse has run yet.
    const engine::Color highlight = f.highlight->color("_BaseColor");
    const engine::Color detail = f.detailHighlight->color("_BaseColor");
    // 40 frames are 0.8 s, a share of 0.4, so the pulsing copy shows a colour clearly different
    // from the authored highlight.
    f.step(40, 0.02f);

    EXPECT_NE(b.eredetiMaterial[0], b.eredetiMaterial[1]);
    EXPECT_NE(b.eredetiMaterial[0], f.pieceMaterials[0]);
    // Painting the first copy red would turn the second one red too if they were the same
    // material; it must keep the authored grey.
    b.eredetiMaterial[0]->setColor("_BaseColor", {1.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_EQ(b.eredetiMaterial[1]->color("_BaseColor"), engine::Color(0.5f, 0.5f, 0.5f, 1.0f));

    EXPECT_NE(b.actualMeshColor->material()->color("_BaseColor"), highlight);
    EXPECT_EQ(f.highlight->color("_BaseColor"), highlight);
    EXPECT_EQ(f.detailHighlight->color("_BaseColor"), detail);
    // The details of hidden pieces wear the authored transparent material, untouched.
    EXPECT_EQ(rendererOf(*b.eredetiJatekDarabok[1]->child(0)).sharedMaterial()->color("_BaseColor"), detail);
}

// The display is chosen only by the exact text "kirakva"; another word, another capital letter or
// a missing key all lead to a new puzzle. The board registers with the controller in both cases,
// but only a new puzzle scatters the ring pieces, and an assembled toy hides them.
TEST(BoardStart, ChoosesBetweenTheAssembledDisplayAndANewPuzzle) {
    struct Case {
        const char* stored;  // null: nothing under the key
        bool assembled;
    };
    const Case cases[] = {
        {"kirakva", true}, {"nincskirakva", false}, {"", false}, {"Kirakva", false}, {nullptr, false}};
    for (const Case& c : cases) {
        // A null pointer must not reach the trace as text, so it is replaced here.
        SCOPED_TRACE(c.stored ? c.stored : "(none)");
        BoardFixture f;
        f.buildRoom();
        ContainerController& b = f.buildToy();
        // For the null case nothing is stored, which tests a missing key and not just an odd
        // value.
        if (c.stored) {
            f.engine().prefs().setString("fixturekirakva", c.stored);
        }
        f.step();
        EXPECT_EQ(f.errors(), "");
        EXPECT_EQ(f.controller->_container.get(), &b);
        EXPECT_EQ(b.szetosztasFinish, !c.assembled);
        EXPECT_EQ(b.kezdopontok.empty(), c.assembled);
        EXPECT_EQ(b.szetszortJatekdarabok[0]->activeSelf(), !c.assembled);
    }
}

// With kirakottJatek set before the first step the board makes no link to the controller, scatters
// nothing and adds no components to the ring pieces. This differs from the stored "kirakva" case,
// where the board still registers.
TEST(BoardStart, AnAuthoredAssembledToyStartsNothing) {
    BoardFixture f;
    f.buildRoom();
    ContainerController& b = f.buildToy();
    b.kirakottJatek = true;
    f.step();
    EXPECT_FALSE(f.controller->_container);
    EXPECT_FALSE(b.Game_controller);
    EXPECT_FALSE(b.szetosztasFinish);
    EXPECT_TRUE(b.forgatasPossible);
    EXPECT_TRUE(b.eredetiJatekDarabok[1]->activeSelf());  // the toy stays as authored
    EXPECT_EQ(b.szetszortJatekdarabok[0]->getComponent<Selectobject>(), nullptr);
}

// Incomplete authored data stops the set-up at the step that needs it, with one line naming the toy
// and what is missing; nothing crashes and nothing is half scattered.
TEST(JatekStart, StopsAtTheStepThatMissesAuthoredData) {
    // Each row damages one thing and gives the part of the message that must name it. Without a
    // bar or a controller the board stops before it registers; the other rows fail later, so the
    // controller already knows the board.
    struct Case {
        const char* what;
        RoomOptions room;
        std::function<void(BoardFixture&, ContainerController&)> spoil;
        bool registered;  // the controller knows the board
    };
    RoomOptions noBar;
    noBar.withCheckBar = false;
    RoomOptions noController;
    noController.withController = false;
    const auto none = [](BoardFixture&, ContainerController&) {};
    const Case cases[] = {
        {"no check bar", noBar, none, false},
        {"no puzzle controller", noController, none, false},
        {"has no Renderer",
         {},
         [](BoardFixture& f, ContainerController& b) {
             engine::Object& bare = f.engine().createObject("Bare", b.eredetiJatekDarabok[0]->parent());
             bare.addComponent<engine::TimelinePlayer>();
             b.eredetiJatekDarabok[1] = engine::Ref<engine::Object>(bare.shared_from_this());
         },
         true},
        {"has no TimelinePlayer",
         {},
         [](BoardFixture& f, ContainerController& b) {
             engine::Object& bare = f.engine().createObject("Bare", b.eredetiJatekDarabok[0]->parent());
             bare.addComponent<engine::Renderer>();
             b.eredetiJatekDarabok[2] = engine::Ref<engine::Object>(bare.shared_from_this());
         },
         true},
        {"szetszortJatekdarabok has fewer entries",
         {},
         [](BoardFixture&, ContainerController& b) { b.szetszortJatekdarabok.pop_back(); },
         true},
        {"yPos, Allscale and beginScale need 3 entries",
         {},
         [](BoardFixture&, ContainerController& b) { b.beginScale.pop_back(); },
         true},
        {"atlatszoMaterial has no entry 0",
         {},
         [](BoardFixture&, ContainerController& b) { b.atlatszoMaterial.clear(); },
         true},
        {"secondAtlatszoMaterial is missing",
         {},
         [](BoardFixture&, ContainerController& b) { b.secondAtlatszoMaterial.reset(); },
         true},
        {"eredetiJatekDarabok is empty",
         {},
         [](BoardFixture&, ContainerController& b) { b.eredetiJatekDarabok.clear(); },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BoardFixture f;
        f.buildRoom(c.room);
        ContainerController& b = f.buildToy();
        // The damage is done after the toy is complete and before the first step, so the start is
        // the first to meet it.
        c.spoil(f, b);
        // Three frames instead of one, so that an error reported anew each frame would break the
        // count of one line below.
        f.step(3);
        const std::string errors = f.errors();
        // The message names the toy by MentesName, which is "fixture" here, and not by its object
        // name "toy".
        EXPECT_NE(errors.find("toy 'fixture'"), std::string::npos) << errors;
        EXPECT_NE(errors.find(c.what), std::string::npos) << errors;
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
        // In the row without a controller the pointer is null and there is no registration to look
        // at.
        if (c.room.withController) {
            EXPECT_EQ(static_cast<bool>(f.controller->_container), c.registered);
        }
        // Stopped before the highlight: nothing pulses.
        EXPECT_FALSE(b.actualMeshColor);
    }
}

}  // namespace
