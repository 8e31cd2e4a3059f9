/*
 * Sets up what the board tests play on and reads the outcome back. A room and a toy are either
 * assembled in code by buildRoom and buildToy or taken from the game's assets by loadRoom and
 * loadToy, and both ways leave their results in the fixture's public pointers. The ring helpers
 * work through board and ringCenter, so a toy has to exist before they are called, and the board
 * must also have filled puffernumber. Counting faults needs a controller in the same way.
 */
#include "board/BoardFixture.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "app/GameComponents.h"
#include "data/PreferenceKeys.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Texture.h"
#include "platform/storage/Preferences.h"
#include "platform/timeline/Timeline.h"
#include "platform/ui/Label.h"

namespace board_testing {

namespace {

// shared_from_this() hands back a pointer to the base it is declared on, so it is cast down again.
// The static cast is enough because the argument already is a T. The component has to be owned by
// a shared_ptr.
template <class T>
engine::Ref<T> refOf(T& component) {
    return engine::Ref<T>(std::static_pointer_cast<T>(component.shared_from_this()));
}

engine::Ref<engine::Object> refOf(engine::Object& object) {
    return engine::Ref<engine::Object>(object.shared_from_this());
}

// Has a length but no tracks: a player can run it for 0.1 seconds without it moving anything.
std::shared_ptr<engine::Timeline> emptyTimeline(const std::string& name) {
    return engine::Timeline::fromJson(engine::Json{{"duration", 0.1}}, name);
}

std::shared_ptr<engine::Material> material(const std::string& name, engine::Color color,
                                           bool transparent = false) {
    auto m = std::make_shared<engine::Material>(name, transparent);
    m->setColor(engine::Material::kBaseColor, color);
    return m;
}

// The material pointer is passed on as it is, so renderers given the same one start out sharing
// it, and tests can compare against the fixture's own lists.
engine::Renderer& addRenderer(engine::Object& o, const std::shared_ptr<engine::Material>& m) {
    auto& r = o.addComponent<engine::Renderer>();
    r.mesh = engine::Mesh::sphere(1.0f);
    r.setMaterial(m);
    return r;
}

}  // namespace

BoardFixture::BoardFixture(std::uint32_t seed) : engine_(TOYRING_ASSETS, seed) {
    registerGameComponents(engine().registry());
}

engine::Object& BoardFixture::labelObject(const std::string& name) {
    engine::Object& o = engine().createObject(name);
    o.addComponent<engine::Label>();
    return o;
}

// The bar is made before the controller because the controller takes a reference to it. Parts
// switched off in the options leave their pointers null.
void BoardFixture::buildRoom(const RoomOptions& options) {
    engine::Engine& e = engine();
    if (options.withCheckBar) {
        engine::Object& barObject = e.createObject("CheckBar");
        barObject.setTag("ellenorzosav");
        barObject.transform().setPosition(options.barPosition);
        barObject.transform().setEulerAngles({0.0f, options.barYaw, 0.0f});
        auto& box = barObject.addComponent<engine::BoxCollider>();
        box.isTrigger = true;
        box.size = options.barSize;
        addRenderer(barObject, material("bar_lit", {1.0f, 1.0f, 0.0f, 1.0f}));
        bar = &barObject.addComponent<ellenorzosavcontroller>();
        bar->secondMat = material("bar_empty", {0.3f, 0.3f, 0.3f, 1.0f});
        bar->nyilTex = engine::Texture::fromPixels(1, 1, {255, 255, 0, 255});
        bar->defaultTex = engine::Texture::fromPixels(1, 1, {255, 255, 255, 255});
        bar->speed = 0.5f;
    }
    if (options.zonePosition) {
        zone = &e.createObject("MiddleZone");
        zone->setTag("kozepen");
        zone->transform().setPosition(*options.zonePosition);
        auto& box = zone->addComponent<engine::BoxCollider>();
        box.isTrigger = true;
        box.size = options.zoneSize;
    }
    // Bar and zone are already in place here, so a test without a controller still gets both.
    if (!options.withController) {
        return;
    }
    engine::Object& c = e.createObject("GameController");
    controller = &c.addComponent<GameController>();
    auto& fx = c.addComponent<engine::AudioSource>();
    controller->_audiosurceFX = refOf(fx);
    // The order sets each clip's index in audio_clips: the three faults are 3 to 5 and "fitted" is
    // 6. The faults() helper looks for "fault" in the clip's name, so renaming those files would
    // change its count.
    for (const char* clip : {"finish_a", "finish_b", "spare", "fault_a", "fault_b", "fault_c", "fitted"}) {
        controller->audio_clips.push_back(
            e.loadAsset<engine::AudioClip>(std::string("sounds/") + clip + ".wav"));
    }
    for (int i = 0; i < 9; ++i) {
        controller->anim.push_back(emptyTimeline("anim" + std::to_string(i)));
    }
    // Send starts without a timeline, while the hammer gets an empty one.
    auto& send = e.createObject("Send", &c).addComponent<engine::TimelinePlayer>();
    auto& hammer = e.createObject("Hammer", &c).addComponent<engine::TimelinePlayer>();
    hammer.setTimeline(emptyTimeline("hammer"));
    controller->boxdirector = refOf(send);
    controller->kalapacs = refOf(hammer);
    if (bar) {
        controller->ellsav = refOf(*bar);
    }
    controller->egyCsillagText = refOf(*labelObject("OneStar").getComponent<engine::Label>());
    controller->ketCsillagText = refOf(*labelObject("TwoStars").getComponent<engine::Label>());
    controller->haromCsillagText = refOf(*labelObject("ThreeStars").getComponent<engine::Label>());
    controller->bestTimeOnBoard = refOf(*labelObject("BestOnBoard").getComponent<engine::Label>());
    controller->BestTimeText = refOf(*labelObject("BestTime").getComponent<engine::Label>());
}

// Runs no frame itself, so a test can still change the board's fields before its first step.
ContainerController& BoardFixture::buildToy(const ToyOptions& o) {
    engine::Engine& e = engine();
    toy = &e.createObject("toy");
    toy->setTag("newToy");
    board = &toy->addComponent<ContainerController>();
    board->MentesName = o.MentesName;
    board->sugar = o.sugar;
    board->Foktavolsag = o.Foktavolsag;
    board->startAngle = o.startAngle;
    board->lokesSpeed = o.lokesSpeed;
    board->ColorSpeed = o.ColorSpeed;
    board->startColor = o.startColor;
    board->endColor = o.endColor;

    highlight = material("highlight", {0.0f, 0.0f, 1.0f, 0.5f}, true);
    detailHighlight = material("highlightDetail", {0.0f, 0.0f, 1.0f, 0.3f}, true);
    board->atlatszoMaterial = {highlight};
    board->secondAtlatszoMaterial = detailHighlight;

    engine::Object& model = e.createObject("Model", toy);
    ringCenter = &e.createObject("RingCenter", toy);
    auto& touch = toy->addComponent<TouchControl>();
    // The touch control turns the very object that ringCenter points to, which is also where the
    // loading functions read it back from.
    touch.szetszortJatekokCenter = refOf(*ringCenter);

    // Zero is a valid count and gives an empty ring; only a negative one means as many as the
    // model has.
    const int ringCount = o.ringPieces < 0 ? o.pieces : o.ringPieces;
    for (int i = 0; i < o.pieces; ++i) {
        const std::string n = std::to_string(i);
        engine::Object& piece = e.createObject("Piece" + n, &model);
        piece.transform().setLocalPosition({2.0f * static_cast<float>(i), 10.0f, 0.0f});
        const engine::Color own = o.pieceColors.empty()
                                      ? engine::Color(0.5f, 0.5f, 0.5f, 1.0f)
                                      : o.pieceColors[static_cast<std::size_t>(i) % o.pieceColors.size()];
        pieceMaterials.push_back(material("piece" + n, own));
        addRenderer(piece, pieceMaterials.back());
        piece.addComponent<engine::TimelinePlayer>();
        // Each detail has a material of its own in one flat list: with two details a piece, detail
        // 0 of piece 1 is at index 2.
        for (int d = 0; d < o.detailsPerPiece; ++d) {
            engine::Object& detail = e.createObject("Detail" + std::to_string(d), &piece);
            detailMaterials.push_back(material("detail" + n + "_" + std::to_string(d), o.detailColor));
            addRenderer(detail, detailMaterials.back());
        }
        board->eredetiJatekDarabok.push_back(refOf(piece));
    }
    for (int i = 0; i < ringCount; ++i) {
        engine::Object& ring = e.createObject("Ring" + std::to_string(i), ringCenter);
        // Ring pieces take the model pieces' materials in turn: with three pieces and five on the
        // ring, ring piece 4 draws with material 1. Without model pieces the highlight stands in,
        // which also avoids a remainder by zero.
        addRenderer(ring, pieceMaterials.empty()
                              ? highlight
                              : pieceMaterials[static_cast<std::size_t>(i) % pieceMaterials.size()]);
        ring.addComponent<engine::SphereCollider>().radius = 3.0f;
        // These four lists are indexed by ring piece and have to grow together.
        board->szetszortJatekdarabok.push_back(refOf(ring));
        board->yPos.push_back(o.yPos);
        board->Allscale.push_back(o.Allscale);
        board->beginScale.push_back(o.beginScale);
    }
    board->popUp = engine::Timeline::fromJson(
        engine::Json::parse(R"({"duration": 0.3, "tracks": [{"type": "keys", "field": "localScale",
            "keys": [{"time": 0, "value": 1}, {"time": 0.1, "value": 1.2}, {"time": 0.3, "value": 1}]}]})"),
        "popUp");
    return *board;
}

// The fixture's material lists stay as they were, since the model brings its own materials.
ContainerController& BoardFixture::loadToy(const std::string& name) {
    toy = engine().instantiateModel("Jatekok", name);
    board = toy ? toy->getComponent<ContainerController>() : nullptr;
    if (board) {
        ringCenter = toy->getComponent<TouchControl>()->szetszortJatekokCenter.get();
    }
    return *board;
}

bool BoardFixture::loadRoom(const std::string& model) {
    // Stored before the scene loads, as the menu picks its toy from this preference. An empty name
    // leaves the stored choice alone.
    if (!model.empty()) {
        engine().prefs().setString(PreferenceKeys::kToys, model);
    }
    if (!engine().loadScene("Menu")) {
        return false;
    }
    // The board only turns up once frames run, so it is looked for after each step. After ten
    // frames without a finished scatter the result is false.
    for (int frame = 0; frame < 10 && !(board && board->szetosztasFinish); ++frame) {
        step();
        board = engine().find<ContainerController>();
    }
    controller = engine().find<GameController>();
    bar = engine().find<ellenorzosavcontroller>();
    zone = engine().findWithTag("kozepen");
    // A missing zone doesn't fail the load, so tests that need it check it themselves.
    if (!board || !controller || !bar) {
        return false;
    }
    toy = &board->object();
    ringCenter = toy->getComponent<TouchControl>()->szetszortJatekokCenter.get();
    return board->szetosztasFinish;
}

// Slots run downward from the start angle: with a start of 0 and a spacing of 30, a piece in slot
// 2 stands at -60.
float BoardFixture::slotAngle(int piece) const {
    return board->startAngle -
           board->Foktavolsag * static_cast<float>(board->puffernumber[static_cast<std::size_t>(piece)]);
}

// Sets the turn outright, so earlier turns don't add up. A piece whose slot is at -60 needs 240 to
// stand at 180.
void BoardFixture::turnRingTo(int piece, float degrees) {
    // A turn of the ring about +y by phi moves every angle on it by phi.
    ringCenter->transform().setLocalEulerAngles({0.0f, degrees - slotAngle(piece), 0.0f});
}

// With a spacing of 30 the piece starts at 195 and takes fifteen frames down to 181, then two more
// at 180.
void BoardFixture::bringTo(int piece, float degrees, float dt) {
    for (float away = board->Foktavolsag / 2.0f; away > 0.0f; away -= 1.0f) {
        turnRingTo(piece, degrees + away);
        step(1, dt);
    }
    turnRingTo(piece, degrees);
    step(2, dt);  // at 60 frames a second a physics step runs in at least one of two frames
}

// Counts over everything played so far, so a test of a single step compares the count before and
// after it.
int BoardFixture::faults() const {
    int count = 0;
    for (const engine::SoundPlay& play : controller->_audiosurceFX->played()) {
        if (play.clip.find("fault") != std::string::npos) {
            ++count;
        }
    }
    return count;
}

// Lines taken from the engine's log are kept in log_, so a later call reports the earlier errors
// again. Only error lines that begin with "toy '" are returned.
std::string BoardFixture::errors() {
    for (engine::LogLine& line : engine().log().take()) {
        log_.push_back(std::move(line));
    }
    std::string out;
    for (const engine::LogLine& line : log_) {
        if (line.level == engine::LogLevel::Error && line.text.rfind("toy '", 0) == 0) {
            out += line.text + "\n";
        }
    }
    return out;
}

engine::Renderer& rendererOf(engine::Object& piece) {
    return *piece.getComponent<engine::Renderer>();
}

engine::Renderer& rendererOf(const engine::Ref<engine::Object>& piece) {
    return rendererOf(*piece);
}

// A renderer without a material gives "(none)", so a failed comparison still prints something
// readable.
std::string drawnMaterial(engine::Object& piece) {
    const auto& m = rendererOf(piece).sharedMaterial();
    return m ? m->name() : std::string("(none)");
}

}  // namespace board_testing
