#include "board/ContainerController.h"

#include <algorithm>

#include "board/MaterialChange.h"
#include "board/PuzzleFlow.h"
#include "board/RingModel.h"
#include "board/Selectobject.h"
#include "board/ellenorzosavcontroller.h"
#include "data/PreferenceKeys.h"
#include "data/TimeText.h"
#include "platform/core/AssetField.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/DrawList.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/storage/Preferences.h"
#include "platform/timeline/Timeline.h"
#include "platform/timeline/TimelinePlayer.h"
#include "platform/ui/Label.h"

namespace {

void setLayerWithDetails(engine::Object& piece, const std::string& layer) {
    piece.setLayer(layer);
    for (const auto& child : piece.children()) {
        child->setLayer(layer);
    }
}

}  // namespace

const engine::FieldTable& ContainerController::fields() {
    static const engine::FieldTable table =
        engine::FieldTable::of<ContainerController>()
            .add("MentesName", &ContainerController::MentesName)
            .add("bronzeTime", &ContainerController::bronzeTime, engine::Unit::seconds)
            .add("silverTime", &ContainerController::silverTime, engine::Unit::seconds)
            .add("goldTime", &ContainerController::goldTime, engine::Unit::seconds)
            .add("szetszortJatekdarabok", &ContainerController::szetszortJatekdarabok)
            .add("eredetiJatekDarabok", &ContainerController::eredetiJatekDarabok)
            .add("kezdopontok", &ContainerController::kezdopontok)
            .add("eredetiMaterial", &ContainerController::eredetiMaterial)
            .add("atlatszoMaterial", &ContainerController::atlatszoMaterial)
            .add("secondAtlatszoMaterial", &ContainerController::secondAtlatszoMaterial)
            .add("yPos", &ContainerController::yPos)
            .add("Allscale", &ContainerController::Allscale)
            .add("beginScale", &ContainerController::beginScale)
            .add("mrend", &ContainerController::mrend)
            .add("Foktavolsag", &ContainerController::Foktavolsag, engine::Unit::degrees)
            .add("sugar", &ContainerController::sugar)
            .add("startAngle", &ContainerController::startAngle, engine::Unit::degrees)
            .add("SecondFocus", &ContainerController::SecondFocus)
            .add("actualMeshColor", &ContainerController::actualMeshColor)
            .add("startColor", &ContainerController::startColor)
            .add("endColor", &ContainerController::endColor)
            .add("ColorSpeed", &ContainerController::ColorSpeed)
            .add("pulseLowOpacity", &ContainerController::pulseLowOpacity)
            .add("pulseHighOpacity", &ContainerController::pulseHighOpacity)
            .add("pulseGlow", &ContainerController::pulseGlow)
            .add("randomNum", &ContainerController::randomNum)
            .add("szetosztasFinish", &ContainerController::szetosztasFinish)
            .add("puffernumber", &ContainerController::puffernumber)
            .add("turn", &ContainerController::turn)
            .add("maxturn", &ContainerController::maxturn)
            .add("id", &ContainerController::id)
            .add("oldTurn", &ContainerController::oldTurn)
            .add("changeid", &ContainerController::changeid)
            .add("inCenter", &ContainerController::inCenter)
            .add("ellsavc", &ContainerController::ellsavc)
            .add("TevesJatekElem", &ContainerController::TevesJatekElem)
            .add("forgatasPossible", &ContainerController::forgatasPossible)
            .add("send", &ContainerController::send)
            .add("ellenorzosavAktiv", &ContainerController::ellenorzosavAktiv)
            .add("lokesSpeed", &ContainerController::lokesSpeed)
            .add("_director", &ContainerController::_director)
            .add("popUp", &ContainerController::popUp)
            .add("Game_controller", &ContainerController::Game_controller)
            .add("kirakottJatek", &ContainerController::kirakottJatek)
            .add("firstTouch", &ContainerController::firstTouch)
            .add("BestTimeTextString", &ContainerController::BestTimeTextString)
            .add("secondMrends", &ContainerController::secondMrends)
            .add("finishActivate", &ContainerController::finishActivate)
            .add("finishDirectorActivate", &ContainerController::finishDirectorActivate)

            .op("Boxolas", &ContainerController::Boxolas)
            .op("MaterialClear", &ContainerController::MaterialClear)
            .op("finish", &ContainerController::finish);
    return table;
}

bool ContainerController::fail(const std::string& what) {
    const std::string toy = MentesName.empty() ? object().name() : MentesName;
    engine().log().error("toy '" + toy + "': " + what + "; the board stops its set-up here");
    return false;
}

bool ContainerController::registerWithController() {
    Game_controller = engine::refTo(engine().find<PuzzleFlow>());
    if (!Game_controller) {
        return fail("the room has no puzzle controller (GameController)");
    }
    Game_controller->boardStarted(*this);
    return true;
}

bool ContainerController::validPiece(int i) const {
    return i >= 0 && i < pieceCount();
}

// --- board start ------------------------------------------------------------------------------

void ContainerController::start() {
    const std::string mark = engine().prefs().getString(PreferenceKeys::kirakvaKey(MentesName));
    if (mark == PreferenceKeys::kKirakva) {
        ClearContainer();
    } else {
        NewContainer();
    }
}

void ContainerController::NewContainer() {
    forgatasPossible = true;
    inCenter = false;
    secondMrends.clear();
    // An authored, assembled toy stays as it is: no puzzle, and the controller keeps no hold on this
    // board. The menu waits for a board to start before it loads the next toy, so it is told that
    // this one has, or it would stay locked on it.
    if (kirakottJatek) {
        if (PuzzleFlow* controller = engine().find<PuzzleFlow>()) {
            controller->allowToyLoads();
        }
        return;
    }
    JatekStart();
}

void ContainerController::JatekStart() {
    // 1. Nothing flies until the scatter is done.
    szetosztasFinish = false;
    send = false;

    // 2. The room's check bar.
    ellsavc = engine::refTo(engine().find<ellenorzosavcontroller>());
    if (!ellsavc) {
        fail("the room has no check bar (ellenorzosavcontroller)");
        return;
    }
    oldTurn = kNoRightFlight;

    // 3. Register with the room's puzzle controller.
    if (!registerWithController()) {
        return;
    }

    // 4.-6. Star labels, the controller's new attempt, best-time labels, in this order: the
    // controller copies the grade limits in ujkor.
    writeStarLabels();
    Game_controller->ujkor();
    writeBestTimeLabels();

    // 7.-8. Model pieces: renderers, timeline players, detail parts, own materials; all hidden.
    if (!collectModelPieces()) {
        return;
    }

    // 9. Ring pieces report their contacts and move only under the program's hand.
    if (!prepareRingPieces()) {
        return;
    }

    // 10. The cameras look at this toy.
    Game_controller->focusOn(SecondFocus);
    Game_controller->CameraClear();

    // 11.-12. The scatter.
    const int n = pieceCount();
    puffernumber.assign(static_cast<std::size_t>(n), 0);
    if (static_cast<int>(yPos.size()) < n || static_cast<int>(Allscale.size()) < n ||
        static_cast<int>(beginScale.size()) < n) {
        fail("yPos, Allscale and beginScale need " + std::to_string(n) + " entries each");
        return;
    }
    Szetosztas();

    // 13. The controller learns the last turn.
    maxturn = n - 1;
    Game_controller->setLastTurn(maxturn);

    // 14. Show model piece 0 as wanted.
    if (atlatszoMaterial.empty() || !atlatszoMaterial.front()) {
        fail("atlatszoMaterial has no entry 0");
        return;
    }
    MaterialClear(0);
}

void ContainerController::writeStarLabels() {
    Game_controller->showGradeLimits(bronzeTime, silverTime, goldTime);
}

void ContainerController::writeBestTimeLabels() {
    const float best = engine().prefs().getFloat(PreferenceKeys::bestTimeKey(MentesName));
    BestTimeTextString = TimeText::bestTimeForm(best);
    Game_controller->showBestTime(BestTimeTextString);
}

bool ContainerController::collectModelPieces() {
    if (eredetiJatekDarabok.empty()) {
        return fail("eredetiJatekDarabok is empty");
    }
    for (int i = 0; i < pieceCount(); ++i) {
        engine::Object* piece = eredetiJatekDarabok[static_cast<std::size_t>(i)].get();
        const std::string name = "model piece " + std::to_string(i);
        if (!piece) {
            return fail(name + " is missing");
        }
        auto* renderer = piece->getComponent<engine::Renderer>();
        if (!renderer) {
            return fail(name + " '" + piece->name() + "' has no Renderer");
        }
        mrend.push_back(engine::refTo(renderer));
        auto* director = piece->getComponent<engine::TimelinePlayer>();
        if (!director) {
            return fail(name + " '" + piece->name() + "' has no TimelinePlayer");
        }
        director->playOnAwake = false;
        _director.push_back(engine::refTo(director));
        for (const auto& detail : piece->children()) {
            auto* detailRenderer = detail->getComponent<engine::Renderer>();
            if (!detailRenderer) {
                return fail("detail part '" + detail->name() + "' of " + name + " has no Renderer");
            }
            if (!secondAtlatszoMaterial) {
                return fail("secondAtlatszoMaterial is missing for the detail parts");
            }
            auto& change = detail->addComponent<MaterialChange>();
            change.mrend = engine::refTo(detailRenderer);
            change.mymat = detailRenderer->material();
            detailRenderer->setMaterial(secondAtlatszoMaterial);
        }
    }
    for (int i = 0; i < pieceCount(); ++i) {
        eredetiJatekDarabok[static_cast<std::size_t>(i)]->setActive(false);
        eredetiMaterial.push_back(mrend[static_cast<std::size_t>(i)]->material());
    }
    return true;
}

bool ContainerController::prepareRingPieces() {
    if (szetszortJatekdarabok.size() < eredetiJatekDarabok.size()) {
        return fail("szetszortJatekdarabok has fewer entries than eredetiJatekDarabok");
    }
    for (std::size_t i = 0; i < szetszortJatekdarabok.size(); ++i) {
        engine::Object* piece = szetszortJatekdarabok[i].get();
        if (!piece) {
            if (static_cast<int>(i) < pieceCount()) {
                return fail("ring piece " + std::to_string(i) + " is missing");
            }
            continue;  // an unused spare entry
        }
        auto& select = piece->addComponent<Selectobject>();
        select.container = engine::refTo(this);
        select.idNumber = static_cast<int>(i);
        select.ellSav = ellsavc;
        select.gamcontroller = Game_controller;
        // An authored body is reused: a second one on the same object would mean nothing.
        auto* body = piece->getComponent<engine::Rigidbody>();
        if (!body) {
            body = &piece->addComponent<engine::Rigidbody>();
        }
        body->useGravity = false;
        body->isKinematic = true;
    }
    return true;
}

// --- the scatter --------------------------------------------------------------------------------

glm::vec2 ContainerController::RandomCircle(const glm::vec3& center, float radius, float ang) {
    return RingModel::circlePoint({center.x, center.z}, radius, ang);
}

void ContainerController::Szetosztas() {
    const int n = pieceCount();
    const RingModel ring{sugar, Foktavolsag, startAngle};

    // 1. Slot k lies k spacings before startAngle.
    std::vector<glm::vec3> slots(static_cast<std::size_t>(n) + 1);
    for (int k = 1; k <= n; ++k) {
        slots[static_cast<std::size_t>(k)] = ring.slotPoint(k);
    }

    // 2. Each piece draws a free slot, so the pieces get a random permutation of the slots.
    for (int i = 0; i < n; ++i) {
        const auto ui = static_cast<std::size_t>(i);
        int r = 0;
        do {
            r = engine().random().range(1, n + 1);
        } while (std::find(puffernumber.begin(), puffernumber.end(), r) != puffernumber.end());
        randomNum = r;
        puffernumber[ui] = r;

        engine::Transform& t = szetszortJatekdarabok[ui]->transform();
        t.setPosition(slots[static_cast<std::size_t>(r)]);
        const glm::vec3 world = t.position();
        t.setLocalPosition({world.x, yPos[ui], world.z});
        t.setLocalScale(Allscale[ui]);
        t.setLocalEulerAngles({0.0f, ring.slotYaw(r), 0.0f});
        kezdopontok.push_back(t.localPosition());
    }

    // 3. Flights may run now.
    szetosztasFinish = true;
}

// --- the model's materials ----------------------------------------------------------------------

void ContainerController::MaterialClear(int randomcolor) {
    if (randomcolor < 0 || randomcolor >= static_cast<int>(atlatszoMaterial.size()) ||
        !atlatszoMaterial[static_cast<std::size_t>(randomcolor)]) {
        engine().log().error("toy '" + MentesName + "': MaterialClear(" + std::to_string(randomcolor) +
                             ") has no such atlatszoMaterial entry");
        return;
    }
    const int n = pieceCount();
    if (static_cast<int>(mrend.size()) < n || static_cast<int>(eredetiMaterial.size()) < n) {
        engine().log().error("toy '" + MentesName + "': MaterialClear before the set-up completed");
        return;
    }
    // After the last send every model piece keeps what it has.
    if (turn > maxturn) {
        return;
    }
    for (int i = 0; i < n; ++i) {
        const auto ui = static_cast<std::size_t>(i);
        engine::Object& piece = *eredetiJatekDarabok[ui];
        engine::Renderer& renderer = *mrend[ui];
        if (i < turn) {
            renderer.setMaterial(eredetiMaterial[ui]);
            piece.setActive(true);
        } else if (i == turn) {
            wearOwnLook(renderer, atlatszoMaterial[static_cast<std::size_t>(randomcolor)],
                        eredetiMaterial[ui]);
            piece.setActive(true);
            secondMrendSetUp();
            actualMeshColor = mrend[ui];
        } else {
            piece.setActive(false);
        }
    }
}

void ContainerController::secondMrendSetUp() {
    secondMrends.clear();
    for (const auto& piece : eredetiJatekDarabok) {
        if (piece) {
            setLayerWithDetails(*piece, kDefaultLayer);
        }
    }
    if (!validPiece(turn) || !eredetiJatekDarabok[static_cast<std::size_t>(turn)]) {
        return;
    }
    engine::Object& wanted = *eredetiJatekDarabok[static_cast<std::size_t>(turn)];
    setLayerWithDetails(wanted, engine::DrawList::kOverlayLayer);
    for (const auto& detail : wanted.children()) {
        if (auto* renderer = detail->getComponent<engine::Renderer>()) {
            if (const auto* change = detail->getComponent<MaterialChange>()) {
                wearOwnLook(*renderer, secondAtlatszoMaterial, change->mymat);
            }
            secondMrends.push_back(engine::refTo(renderer));
        }
    }
}

void ContainerController::wearOwnLook(engine::Renderer& renderer,
                                      const std::shared_ptr<engine::Material>& highlight,
                                      const std::shared_ptr<engine::Material>& own) {
    renderer.setMaterial(highlight);
    if (!own) {
        return;
    }
    const auto look = renderer.material();
    look->setColor(engine::Material::kBaseColor, own->color(engine::Material::kBaseColor));
    look->setTexture(engine::Material::kBaseMap, own->texture(engine::Material::kBaseMap));
    look->setTextureOffset(engine::Material::kBaseMap, own->textureOffset(engine::Material::kBaseMap));
}

engine::Color ContainerController::pulseColour(const std::shared_ptr<engine::Material>& own, float p) const {
    const engine::Color base = own ? own->color(engine::Material::kBaseColor) : engine::Color(1.0f);
    const glm::vec3 rgb = glm::mix(glm::vec3(base), glm::vec3(1.0f), pulseGlow * p);
    return {rgb, base.w * glm::mix(pulseLowOpacity, pulseHighOpacity, p)};
}

void ContainerController::colourPulse() {
    if (!actualMeshColor) {
        return;
    }
    // Each part pulses in its own colour, so the place reads as the piece that belongs there.
    const float p = engine::pingPong(ColorSpeed * engine().time().time, 1.0f);
    // The highlighted piece is looked up rather than taken from `turn`, which moves on at the send
    // while the highlight stays until the piece is fitted.
    const auto it = std::find(mrend.begin(), mrend.end(), actualMeshColor);
    const auto highlighted = static_cast<std::size_t>(it - mrend.begin());
    if (auto material = actualMeshColor->material(); material && highlighted < eredetiMaterial.size()) {
        material->setColor(engine::Material::kBaseColor, pulseColour(eredetiMaterial[highlighted], p));
    }
    for (const auto& detail : secondMrends) {
        if (!detail) {
            continue;
        }
        const auto* change = detail->object().getComponent<MaterialChange>();
        if (auto material = detail->material(); material && change) {
            material->setColor(engine::Material::kBaseColor, pulseColour(change->mymat, p));
        }
    }
}

// --- sending and the flight ---------------------------------------------------------------------

void ContainerController::update() {
    // The pulse runs before the flight, so a piece fitted this frame leaves the new highlight
    // pulsing from the next frame on.
    colourPulse();
    flightStep();
}

void ContainerController::Boxolas(int idt) {
    // 1. Only a piece in the check bar, and only one flight at a time.
    if (!ellenorzosavAktiv || send) {
        return;
    }
    if (!validPiece(idt) || static_cast<std::size_t>(idt) >= kezdopontok.size()) {
        engine().log().error("toy '" + MentesName + "': Boxolas(" + std::to_string(idt) +
                             ") names no piece of this toy; ignored");
        return;
    }
    // The first send of the attempt starts the clock, right piece or wrong. This comes before the
    // right piece is reported: when it is the last piece (a one-piece toy), the finish inside that
    // report stops the clock, and starting it afterwards would leave a finished toy's clock running.
    if (!firstTouch) {
        if (Game_controller) {
            Game_controller->startClock();
        }
        firstTouch = true;
    }
    if (idt == turn) {
        // 2. The right piece: the bar empties at once and the turn advances at the send.
        oldTurn = idt;
        changeid = idt;
        ellenorzosavAktiv = false;
        if (ellsavc) {
            ellsavc->savbe = false;
        }
        if (Game_controller) {
            Game_controller->TurnisDone(turn);  // may run the whole finish, which moves `turn` on
        }
        turn = turn + 1;
        CallTrunisDone();
    } else {
        // 3. A wrong piece goes out and will be sent back.
        changeid = idt;
        forgatasPossible = false;
        oldTurn = kNoRightFlight;
    }
    // 4. Either way a flight starts.
    send = true;
}

void ContainerController::CallTrunisDone() {
    // The board's only timed step, so cancelling all of its sequences cancels just this one.
    cancelSequences();
    startSequence().wait(RingModel::kClearDelay).then([this] { send = false; });
}

void ContainerController::flightStep() {
    if (!szetosztasFinish || !send || !validPiece(changeid)) {
        return;
    }
    engine::Object* ring = szetszortJatekdarabok[static_cast<std::size_t>(changeid)].get();
    if (!ring || !ring->activeInHierarchy()) {
        return;
    }
    if (!TevesJatekElem && !outwardFlight(changeid)) {
        return;
    }
    returnFlight(changeid);
}

float ContainerController::flightScale(int c, const glm::vec3& local, const glm::vec3& target) const {
    // Both distances measure a position relative to the ring against a world position.
    const auto uc = static_cast<std::size_t>(c);
    return RingModel::flightScale(Allscale[uc], beginScale[uc], glm::distance(local, target),
                                  glm::distance(kezdopontok[uc], target));
}

bool ContainerController::outwardFlight(int c) {
    const auto uc = static_cast<std::size_t>(c);
    engine::Transform& ring = szetszortJatekdarabok[uc]->transform();

    // 1.-3. Toward the model piece, growing from the ring scale to the model scale.
    const glm::vec3 p = ring.position();
    const glm::vec3 target = eredetiJatekDarabok[uc]->transform().position();
    const glm::vec3 local = ring.localPosition();
    ring.setPosition(engine::moveTowards(p, target, lokesSpeed * engine().time().deltaTime));
    ring.setLocalScale(flightScale(c, local, target));

    // 4. Arrival counts from where the piece stood before this frame's move, or from the middle
    // zone's contact reported in this frame's physics step.
    if (engine::samePosition(p, target) || inCenter) {
        if (c == oldTurn) {
            JatekHelyen(c);
            return false;
        }
        if (!forgatasPossible) {
            TevesJatekElem = true;
            if (Game_controller) {
                Game_controller->Fault();
            }
        }
    }
    // 5. A refused piece starts home in the same frame.
    return TevesJatekElem;
}

void ContainerController::returnFlight(int c) {
    const auto uc = static_cast<std::size_t>(c);
    engine::Transform& ring = szetszortJatekdarabok[uc]->transform();
    const glm::vec3 home = kezdopontok[uc];
    if (!engine::samePosition(ring.localPosition(), home)) {
        const glm::vec3 moved =
            engine::moveTowards(ring.localPosition(), home, kReturnSpeed * engine().time().deltaTime);
        ring.setLocalPosition(moved);
        ring.setLocalScale(flightScale(c, moved, eredetiJatekDarabok[uc]->transform().position()));
        return;
    }
    // Home: the ring may be used again.
    send = false;
    TevesJatekElem = false;
    ring.setLocalScale(Allscale[uc]);
    forgatasPossible = true;
}

void ContainerController::JatekHelyen(int idt) {
    if (!validPiece(idt)) {
        return;
    }
    const auto ui = static_cast<std::size_t>(idt);
    // 1.-2. The controller shows the model for the advanced turn.
    inCenter = false;
    if (Game_controller) {
        Game_controller->AnimationIsDone(turn - 1);
    }
    // 3. The ring copy is gone: the model piece takes its place.
    szetszortJatekdarabok[ui]->setActive(false);
    // 4. The details get their own look back.
    engine::Object& piece = *eredetiJatekDarabok[ui];
    for (const auto& detail : piece.children()) {
        if (auto* change = detail->getComponent<MaterialChange>(); change && change->mrend) {
            change->mrend->setMaterial(change->mymat);
        }
    }
    // 5. The fitted piece pops.
    if (ui < _director.size() && _director[ui] && popUp) {
        _director[ui]->play(popUp);
    }
}

// --- the end of the toy --------------------------------------------------------------------------

void ContainerController::finish() {
    // 1. The pulse stops and leaves the last colours.
    actualMeshColor.reset();
    // 2. The last piece shows its own material at once, while its ring copy is still flying.
    const auto last = static_cast<std::size_t>(maxturn);
    if (validPiece(maxturn) && last < mrend.size() && last < eredetiMaterial.size() && mrend[last]) {
        mrend[last]->setMaterial(eredetiMaterial[last]);
    }
    // 3.-4. The toy's own finish show.
    if (finishDirectorActivate) {
        finishDirectorActivate->play();
    }
    if (finishActivate && !finishActivate->activeSelf()) {
        finishActivate->setActive(true);
    }
    // 5. Next time the toy opens assembled.
    engine().prefs().setString(PreferenceKeys::kirakvaKey(MentesName), PreferenceKeys::kKirakva);
}

void ContainerController::ClearContainer() {
    // 1. Register with the room's puzzle controller.
    if (!registerWithController()) {
        return;
    }

    // 2.-5. Labels, the new attempt and the cameras, as for a new puzzle.
    writeStarLabels();
    Game_controller->ujkor();
    Game_controller->focusOn(SecondFocus);
    Game_controller->CameraClear();
    writeBestTimeLabels();

    // 6. Nothing is left to send.
    for (const auto& ring : szetszortJatekdarabok) {
        if (ring) {
            ring->setActive(false);
        }
    }
    // 7. The model stands still as authored.
    for (std::size_t i = 0; i < eredetiJatekDarabok.size(); ++i) {
        engine::Object* piece = eredetiJatekDarabok[i].get();
        auto* director = piece ? piece->getComponent<engine::TimelinePlayer>() : nullptr;
        if (!director) {
            fail("model piece " + std::to_string(i) + " has no TimelinePlayer");
            return;
        }
        director->stop();
    }
    // 8. The toy's own finish show.
    if (finishDirectorActivate) {
        finishDirectorActivate->play();
    }
    if (finishActivate && !finishActivate->activeSelf()) {
        finishActivate->setActive(true);
    }
    // 9. Only the free-look view.
    Game_controller->OnlyFreeLookCamera();
}

// --- what others report --------------------------------------------------------------------------

void ContainerController::barContact(int index, bool inBar) {
    // While a send runs the controller holds the choice closed, so the piece being sent stays chosen
    // even as it leaves the bar. Entering and leaving alike make the piece the board's `id`.
    if (Game_controller && Game_controller->pieceChoiceOpen()) {
        id = index;
    }
    if (ellsavc) {
        ellsavc->savbe = inBar;
    }
    ellenorzosavAktiv = inBar;
}

void ContainerController::zoneContact(bool inZone) {
    inCenter = inZone;
}

void ContainerController::attemptStarted() {
    ellenorzosavcontroller* bar = ellsavc ? ellsavc.get() : engine().find<ellenorzosavcontroller>();
    if (bar) {
        bar->savbe = false;
    }
}

void ContainerController::faultTaken() {
    inCenter = false;
}

void ContainerController::finishTookOver() {
    turn += 1;
}
