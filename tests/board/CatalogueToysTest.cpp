// Every toy of the catalogue, played in the game's own room: each right piece, sent from the check
// bar, is fitted before the board's delayed clear, and the bar holds one ring piece at a time. These
// are the checks the asset checker makes from the toy's numbers; here the game itself plays them.
#include <cmath>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "board/BoardFixture.h"
#include "board/RingModel.h"
#include "data/CatalogueCategory.h"
#include "data/FishingKnots.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Overlap.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/storage/Preferences.h"

using board_testing::BoardFixture;

namespace {

struct CatalogueToy {
    std::string model;
    int pieces;
};

void PrintTo(const CatalogueToy& toy, std::ostream* out) {
    *out << toy.model << " (" << toy.pieces << " pieces)";
}

// The toys of the shipped default catalogue, read when the tests are listed: a toy added to the
// catalogue is a case here with no change to this file.
std::vector<CatalogueToy> catalogueToys() {
    std::ifstream in(std::string(TOYRING_ASSETS) + "/catalogue/FishingKnots.json");
    const nlohmann::json catalogue = nlohmann::json::parse(in, nullptr, false);
    std::vector<CatalogueToy> toys;
    for (const auto& category : catalogueCategories<FishingKnots>()) {
        const std::string list = std::string(category.prefix) + "Prefab_name";
        if (catalogue.is_object() && catalogue.contains(list)) {
            for (const auto& model : catalogue[list]) {
                toys.push_back({model.get<std::string>(), category.pieces});
            }
        }
    }
    return toys;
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

// The bar's angle on the ring, as the ring stands unturned: where every slot is sent from.
float barAngle(BoardFixture& f) {
    f.ringCenter->transform().setLocalEulerAngles(glm::vec3(0.0f));
    const glm::vec3 bar = f.ringCenter->transform().inverseTransformPoint(f.bar->transform().position());
    return glm::degrees(std::atan2(bar.x, bar.z));
}

// Brings each piece into the bar in turn and sends it, `dt` seconds a frame.
void sendEveryPiece(BoardFixture& f, const CatalogueToy& toy, float dt) {
    ContainerController& b = *f.board;
    const float angle = barAngle(f);
    for (int piece = 0; piece < toy.pieces; ++piece) {
        SCOPED_TRACE("piece " + std::to_string(piece));
        engine::Object& ring = *b.szetszortJatekdarabok[static_cast<std::size_t>(piece)];
        f.bringTo(piece, angle, dt);
        ASSERT_TRUE(f.bar->savbe);
        f.step(1, dt);
        f.controller->Boxolas();
        for (int guard = 0; b.turn == piece && guard < 20; ++guard) {
            f.step(1, dt);
        }
        ASSERT_GT(b.turn, piece);
        const double sentAt = f.engine().preciseTime();
        while (ring.activeSelf() && b.send) {
            f.step(1, dt);
        }
        ASSERT_FALSE(ring.activeSelf()) << "the clear came first";
        EXPECT_LT(f.engine().preciseTime() - sentAt, RingModel::kClearDelay);
        while (b.send || !f.controller->boxagain) {
            f.step(1, dt);
        }
    }
    EXPECT_EQ(b.turn, toy.pieces + 1);
    EXPECT_EQ(f.engine().prefs().getString(toy.model + "kirakva"), "kirakva");
    EXPECT_EQ(f.faults(), 0);
}

class EveryToy : public ::testing::TestWithParam<CatalogueToy> {
  protected:
    // The game's room with the toy in it, as if the player had chosen it last time.
    static void open(BoardFixture& f) {
        ASSERT_TRUE(f.loadRoom(GetParam().model)) << f.errors();
        ASSERT_EQ(f.board->MentesName, GetParam().model);
        ASSERT_EQ(static_cast<int>(f.board->eredetiJatekDarabok.size()), GetParam().pieces);
    }
};

// At the slow frame rate the checker judges by, and at the one the game asks for.
TEST_P(EveryToy, EveryRightPieceIsFittedBeforeTheClear) {
    for (float fps : {30.0f, 60.0f}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(fps)) + " fps");
        BoardFixture f;
        ASSERT_NO_FATAL_FAILURE(open(f));
        sendEveryPiece(f, GetParam(), 1.0f / fps);
    }
}

// However the ring is turned, at most one ring piece stands in the bar and none in the middle zone,
// and each piece can be brought into the bar.
TEST_P(EveryToy, TheBarHoldsOnePieceAtATimeAndTheZoneNone) {
    BoardFixture f;
    ASSERT_NO_FATAL_FAILURE(open(f));
    ASSERT_NE(f.zone, nullptr);
    const engine::WorldBox barBox = boxOf(f.bar->object());
    const engine::WorldBox zoneBox = boxOf(*f.zone);
    std::vector<int> turnsInBar(f.board->szetszortJatekdarabok.size(), 0);
    for (int tenths = 0; tenths < 3600; tenths += 5) {
        f.ringCenter->transform().setLocalEulerAngles({0.0f, static_cast<float>(tenths) / 10.0f, 0.0f});
        int inBar = 0;
        for (std::size_t i = 0; i < f.board->szetszortJatekdarabok.size(); ++i) {
            engine::Object& ring = *f.board->szetszortJatekdarabok[i];
            const bool in = engine::overlaps(barBox, sphereOf(ring));
            inBar += in ? 1 : 0;
            turnsInBar[i] += in ? 1 : 0;
            EXPECT_FALSE(engine::overlaps(zoneBox, sphereOf(ring)))
                << ring.name() << " at " << tenths / 10.0f;
        }
        EXPECT_LE(inBar, 1) << tenths / 10.0f << " degrees";
    }
    for (std::size_t i = 0; i < turnsInBar.size(); ++i) {
        EXPECT_GT(turnsInBar[i], 0) << "ring piece " << i << " never stands in the bar";
    }
}

// The world box round every mesh under `object` as it stands now.
struct Bounds {
    glm::vec3 low{INFINITY};
    glm::vec3 high{-INFINITY};

    void add(const engine::Object& object) {
        if (const auto* renderer = object.getComponent<engine::Renderer>(); renderer && renderer->mesh) {
            const glm::mat4 model = object.transform().localToWorld();
            for (const engine::Mesh::Vertex& v : renderer->mesh->vertices()) {
                const glm::vec3 p(model * glm::vec4(v.position, 1.0f));
                low = glm::min(low, p);
                high = glm::max(high, p);
            }
        }
        for (const auto& child : object.children()) {
            add(*child);
        }
    }
    bool meets(const Bounds& other) const {
        return glm::all(glm::lessThan(low, other.high)) && glm::all(glm::lessThan(other.low, high));
    }
    friend std::ostream& operator<<(std::ostream& out, const Bounds& b) {
        return out << "(" << b.low.x << ", " << b.low.y << ", " << b.low.z << ") to (" << b.high.x << ", "
                   << b.high.y << ", " << b.high.z << ")";
    }
};

// The room of the hammer's swing: its box at each step of its timeline's rotation.
Bounds hammerPath(engine::Object& hammer) {
    const glm::quat rest = hammer.transform().localRotation();
    Bounds path;
    for (float degrees = 0.0f; degrees <= 50.0f; degrees += 5.0f) {
        hammer.transform().setLocalRotation(glm::quat(glm::radians(glm::vec3(degrees, 0.0f, 0.0f))));
        path.add(hammer);
    }
    hammer.transform().setLocalRotation(rest);
    return path;
}

// Whatever piece is wanted, the piece standing in the bar and the hammer's swing over it keep out
// of the place in the model they point at, so that neither cuts through nor stands inside it.
TEST_P(EveryToy, TheBarPieceAndTheHammerKeepOutOfTheWantedPlace) {
    BoardFixture f;
    ASSERT_NO_FATAL_FAILURE(open(f));
    engine::Object* hammer = f.engine().findByPath("Kalapacs");
    ASSERT_NE(hammer, nullptr);
    const Bounds swing = hammerPath(*hammer);
    const float angle = barAngle(f);
    for (int piece = 0; piece < GetParam().pieces; ++piece) {
        f.turnRingTo(piece, angle);
        Bounds place;
        place.add(*f.board->eredetiJatekDarabok[static_cast<std::size_t>(piece)]);
        Bounds inBar;
        inBar.add(*f.board->szetszortJatekdarabok[static_cast<std::size_t>(piece)]);
        EXPECT_FALSE(inBar.meets(place))
            << "piece " << piece << " in the bar " << inBar << " meets its place " << place;
        EXPECT_FALSE(swing.meets(place))
            << "the hammer's swing " << swing << " meets the place of piece " << piece << " " << place;
    }
}

std::string toyName(const ::testing::TestParamInfo<CatalogueToy>& toy) {
    return toy.param.model;
}

INSTANTIATE_TEST_SUITE_P(Catalogue, EveryToy, ::testing::ValuesIn(catalogueToys()), toyName);

}  // namespace
