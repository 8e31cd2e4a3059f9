#include "flow/GameController.h"

#include "board/ContainerController.h"
#include "board/ellenorzosavcontroller.h"
#include "flow/TimeText.h"
#include "menu/KnotMenuControl.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/AssetField.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/render/VirtualCamera.h"
#include "platform/storage/Preferences.h"
#include "platform/system/System.h"
#include "platform/timeline/Animator.h"
#include "platform/timeline/Timeline.h"
#include "platform/timeline/TimelinePlayer.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace {

// The send is split so the send timelines can start before the piece moves, and so the check bar
// stays frozen until the piece has surely left it.
constexpr float kHandOverDelay = 0.04f;   // send → the board judges the piece
constexpr float kCheckBarDelay = 0.3f;    // → the check bar may change the board's id again
constexpr float kNextSendDelay = 0.1f;    // → a new send may start
constexpr float kParkedHeight = 1000.0f;  // local height of the grading panel when out of view
constexpr float kLeadOutStep = 5.0f;      // units per frame, deliberately tied to frames
constexpr float kFadePerSecond = 2.0f;    // full fade in half a second

// Clip indices of the effect sounds.
constexpr int kFirstFinishClip = 0;
constexpr int kFinishClipCount = 2;
constexpr int kFirstFaultClip = 3;
constexpr int kFaultClipCount = 3;
constexpr std::size_t kFittedClip = 6;

// Timeline indices.
constexpr std::size_t kSendTimeline = 0;
constexpr std::size_t kFinishCameraTimeline = 1;

void setActive(const engine::Ref<engine::Object>& object, bool active) {
    if (object) {
        object->setActive(active);
    }
}

}  // namespace

void GameController::describe(engine::Fields& f) {
    f.add("_container", _container);
    f.add("knotmenuController", knotmenuController);
    f.add("ellsav", ellsav);
    f.add("boxdirector", boxdirector);
    f.add("kalapacs", kalapacs);
    f.add("_audiosurceFX", _audiosurceFX);
    f.add("audio_clips", audio_clips);
    f.add("anim", anim);
    f.add("boxagain", boxagain);
    f.add("maxTurn", maxTurn);
    f.add("actualid", actualid);
    f.add("timeTextString", timeTextString);
    f.add("_time", _time);
    f.add("timeText", timeText);
    f.add("TimeStart", TimeStart);
    f.add("loadJatekName", loadJatekName);
    f.add("idcheck", idcheck);
    f.add("tutorial", tutorial);
    f.add("knotmenuopen", knotmenuopen);
    f.add("TutorialPanel", TutorialPanel);
    f.add("TutorialRotate", TutorialRotate);
    f.add("TutorialSwipe", TutorialSwipe);
    f.add("Boxbutton", Boxbutton);
    f.add("kilepesButton", kilepesButton);

    f.add("bronzeTime", bronzeTime);
    f.add("silverTime", silverTime);
    f.add("goldTime", goldTime);
    f.add("osztalyzat", osztalyzat);
    f.add("mistake", mistake);
    f.add("bestTimeNowString", bestTimeNowString);
    f.add("ActualTimeOnBoard", ActualTimeOnBoard);
    f.add("bestTimeOnBoard", bestTimeOnBoard);
    f.add("BestTimeText", BestTimeText);
    f.add("egyCsillagText", egyCsillagText);
    f.add("ketCsillagText", ketCsillagText);
    f.add("haromCsillagText", haromCsillagText);
    f.add("boardTimeDirector", boardTimeDirector);
    f.add("osztalyzasDirektor", osztalyzasDirektor);
    f.add("osztalyzoPanel", osztalyzoPanel);
    f.add("cvgroup", cvgroup);
    f.add("Csillagokkivezetes", Csillagokkivezetes);

    f.add("SecondFocus", SecondFocus);
    f.add("freeLookForgo", freeLookForgo);
    f.add("cameraController", cameraController);
    f.add("takaroanim", takaroanim);
    f.add("Focamera", Focamera);
    f.add("Secondcamera", Secondcamera);
    f.add("Thirdcamera", Thirdcamera);
    f.add("MovingLeftToRightCamrea", MovingLeftToRightCamrea);
    f.add("FreeLookCamera", FreeLookCamera);
    f.add("HappyEmojis", HappyEmojis);
    f.add("maxHappyEmojis", maxHappyEmojis);
    f.add("freeLook", freeLook);
    f.add("horizontalSpeed", horizontalSpeed);
    f.add("Yturn", Yturn);
    f.add("detailsPanelDirector", detailsPanelDirector);
    f.add("maciImage", maciImage);
    f.add("Ximage", Ximage);
    f.add("buttonImage", buttonImage);

    f.op("Boxolas", [this] { Boxolas(); });
    f.opInt("Csusztatas", [this](int idt) { Csusztatas(idt); });
    f.opInt("TurnisDone", [this](int turn) { TurnisDone(turn); });
    f.opInt("AnimationIsDone", [this](int turn) { AnimationIsDone(turn); });
    f.op("Fault", [this] { Fault(); });
    f.op("Finish", [this] { Finish(); });
    f.op("ujkor", [this] { ujkor(); });
    f.op("Restart", [this] { Restart(); });
    f.op("kilepes", [this] { kilepes(); });
    f.op("TimeTable", [this] { TimeTable(); });
    f.op("osztalyzas", [this] { osztalyzas(); });
    f.op("CameraClear", [this] { CameraClear(); });
    f.op("OnlyFreeLookCamera", [this] { OnlyFreeLookCamera(); });
    f.op("CrateHappyEmojis", [this] { CrateHappyEmojis(); });
    f.op("detailsButton", [this] { detailsButton(); });
    f.op("detailsButtonReset", [this] { detailsButtonReset(); });
    f.op("detailsButImmediately", [this] { detailsButImmediately(); });
}

void GameController::start() {
    reportMissingReferences();

    // 1. The exit control is shown again in step 5, once the tutorial panel is settled.
    setActive(kilepesButton, false);
    knotmenuopen = false;
    freeLook = false;
    Csillagokkivezetes = false;

    // 2. Emoji range and the grading panel's fade group.
    maxHappyEmojis = static_cast<int>(HappyEmojis.size()) - 1;
    if (osztalyzoPanel) {
        cvgroup = engine::Ref<engine::FadeGroup>(osztalyzoPanel->getComponentShared<engine::FadeGroup>());
    }

    // 3. The check bar may report pieces; the details control starts closed.
    idcheck = true;
    if (maciImage) {
        maciImage->setEnabled(true);
    }
    if (Ximage) {
        Ximage->setEnabled(false);
    }

    // 4. Hints only on the very first start of the app.
    if (!tutorial && TutorialPanel) {
        engine().destroy(*TutorialPanel);
    }

    // 5. Sends come from the gesture and the send control, never from this button.
    setActive(Boxbutton, false);
    setActive(kilepesButton, true);

    // 6.
    setCover(true);
}

void GameController::update() {
    // 1. The free-look control comes with the finish presentation's cameras.

    // 2. Follow the check bar while no send runs; a running send keeps the index it started with.
    if (ContainerController* board = _container.get()) {
        if (boxagain) {
            actualid = board->id;
        }
        if (tutorial && TutorialPanel) {
            updateTutorialHints(board->turn);
        }
    }

    // 3. The clock text is written every frame, so a stopped clock shows its last value.
    if (TimeStart) {
        _time += engine().time().deltaTime;
    }
    timeTextString = TimeText::runningClock(_time);
    if (timeText) {
        timeText->setText(timeTextString);
    }

    // 4.
    if (Csillagokkivezetes) {
        leadOutGradingPanel();
    }
}

void GameController::updateTutorialHints(int turn) {
    if (turn > maxTurn) {
        return;
    }
    const bool rightPieceInBar = actualid == turn;
    setActive(TutorialRotate, !rightPieceInBar);
    setActive(TutorialSwipe, rightPieceInBar);
}

void GameController::Boxolas() {
    // 1. Refused quietly: menu open, no board, a send still running, or nothing in the check bar.
    ContainerController* board = _container.get();
    ellenorzosavcontroller* bar = ellsav.get();
    if (knotmenuopen || !board || !boxagain || !bar || !bar->savbe) {
        return;
    }

    // 2. Freeze the board's id: the piece leaving the bar must not change what is being sent.
    idcheck = false;

    // 3. The sending sequence is the controller's only sequence; a new one replaces any left over.
    cancelSequences();
    Csusztatas(actualid);

    // 4.
    if (!playTimeline(boxdirector.get(), "boxdirector", kSendTimeline)) {
        return;
    }
    if (!kalapacs) {
        engine().log().error("GameController: 'kalapacs' is not set");
        return;
    }
    kalapacs->play();

    // 5.
    boxagain = false;

    // 6. The last piece is on its way: the hints have done their job.
    if (tutorial && board->turn >= maxTurn) {
        tutorial = false;
    }
}

void GameController::Csusztatas(int idt) {
    startSequence()
        .wait(kHandOverDelay)
        .then([this, idt] {
            // A toy destroyed meanwhile leaves nobody to judge the piece.
            if (ContainerController* board = _container.get()) {
                board->Boxolas(idt);
            }
        })
        .wait(kCheckBarDelay)
        .then([this] { idcheck = true; })
        .wait(kNextSendDelay)
        .then([this] { boxagain = true; });
}

void GameController::TurnisDone(int turn) {
    if (turn >= maxTurn) {
        Finish();
    }
}

void GameController::Finish() {
    ContainerController* board = _container.get();
    if (!board) {
        engine().log().error("GameController: Finish without a board");
        return;
    }

    // 1. One of the two finish sounds.
    if (!playClip(static_cast<std::size_t>(
            engine().random().range(kFirstFinishClip, kFirstFinishClip + kFinishClipCount)))) {
        return;
    }

    // 2. The board adds its own one when this call returns, so it ends two above the last turn.
    board->turn += 1;

    // 3. Finish camera.
    if (!playTimeline(cameraController.get(), "cameraController", kFinishCameraTimeline, false)) {
        return;
    }

    // 4. The model shown complete and the assembled mark stored.
    board->finish();

    // 5. The clock stops while the last piece is still in flight; its landing adds no time.
    freeLook = true;
    TimeStart = false;

    // 6., 7.
    TimeTable();
    osztalyzas();

    // 8.
    setCover(false);

    // 9.
    if (TutorialPanel) {
        engine().destroy(*TutorialPanel);
    }
}

void GameController::AnimationIsDone(int turn) {
    // The last piece's landing changes nothing: the finish has already shown the whole model.
    if (turn >= maxTurn) {
        return;
    }
    ContainerController* board = _container.get();
    if (!board) {
        return;
    }
    board->MaterialClear(0);
    playClip(kFittedClip);
}

void GameController::Fault() {
    if (!playClip(static_cast<std::size_t>(
            engine().random().range(kFirstFaultClip, kFirstFaultClip + kFaultClipCount)))) {
        return;
    }
    // The refused piece is on its way back; a stale middle-zone contact must not end that flight.
    if (ContainerController* board = _container.get()) {
        board->inCenter = false;
    }
}

void GameController::ujkor() {
    // 1. A grading panel left in view by the previous finish is led out.
    if (osztalyzoPanel && osztalyzoPanel->transform().localPosition().y != kParkedHeight &&
        !Csillagokkivezetes) {
        Csillagokkivezetes = true;
    }

    // 2. Contacts of the previous toy's pieces are gone with it.
    if (ellsav) {
        ellsav->savbe = false;
    }

    // 3., 4. Limits and stored grade of the toy that has just started.
    if (ContainerController* board = _container.get()) {
        bronzeTime = board->bronzeTime;
        silverTime = board->silverTime;
        goldTime = board->goldTime;
        osztalyzat = engine().prefs().getString(board->MentesName + "osztalyzat");
    }

    // 5. The clock itself was stopped by whatever led here: a finish, a restart or a switch.
    _time = 0.0f;

    // 6. The board has started, so the menu may load a toy again.
    if (knotmenuController) {
        knotmenuController->loadpossible = true;
    }

    // 7.
    setCover(true);
}

void GameController::Restart() {
    // 1. Without this the new copy would open assembled again.
    if (ContainerController* board = _container.get()) {
        engine().prefs().setString(board->MentesName + "kirakva", "nincskirakva");
    }

    // 2. The old copy goes at the end of this frame.
    if (engine::Object* toy = engine().findWithTag(KnotMenuControl::kToyTag)) {
        engine().destroy(*toy);
    }

    // 3.
    TimeStart = false;

    // 4. The fresh copy's board starts next frame and calls ujkor.
    if (!knotmenuController) {
        engine().log().error("GameController: 'knotmenuController' is not set");
        return;
    }
    knotmenuController->SimpleLoadJatek(loadJatekName);

    // 5.
    if (cameraController) {
        cameraController->stop();
    }
    if (osztalyzasDirektor) {
        osztalyzasDirektor->stop();
    }

    // 6.
    CameraClear();
}

void GameController::kilepes() {
    engine().service<engine::System>().quit();
}

// The grading and presentation steps are built with the grading panel and the cameras; until then
// the finish passes through them.
void GameController::TimeTable() {}
void GameController::osztalyzas() {}
void GameController::CameraClear() {}
void GameController::OnlyFreeLookCamera() {}
void GameController::CrateHappyEmojis() {}
void GameController::detailsButton() {}
void GameController::detailsButtonReset() {}
void GameController::detailsButImmediately() {}

void GameController::leadOutGradingPanel() {
    if (!osztalyzoPanel) {
        Csillagokkivezetes = false;
        return;
    }
    engine::Transform& panel = osztalyzoPanel->transform();
    const glm::vec3 at = panel.localPosition();
    if (at.y == kParkedHeight) {
        Csillagokkivezetes = false;
        return;
    }
    const glm::vec3 moved =
        engine::moveTowards(glm::vec3(at.x, at.y, 0.0f), glm::vec3(at.x, kParkedHeight, 0.0f), kLeadOutStep);
    panel.setLocalPosition(glm::vec3(moved.x, moved.y, 0.0f));
    if (cvgroup) {
        const float alpha = cvgroup->alpha();
        const float step = kFadePerSecond * engine().time().deltaTime;
        cvgroup->setAlpha(alpha > step ? alpha - step : 0.0f);
    }
}

void GameController::setCover(bool in) {
    if (takaroanim) {
        takaroanim->setBool("takarobe", in);
        takaroanim->setBool("takaroki", !in);
    }
}

bool GameController::playClip(std::size_t index) {
    if (index >= audio_clips.size() || !audio_clips[index]) {
        engine().log().error("GameController: audio_clips has no entry " + std::to_string(index));
        return false;
    }
    if (!_audiosurceFX) {
        engine().log().error("GameController: '_audiosurceFX' is not set");
        return false;
    }
    // Setting the clip first cuts off whatever the source still plays: one effect at a time.
    _audiosurceFX->setClip(audio_clips[index]);
    _audiosurceFX->play();
    return true;
}

bool GameController::playTimeline(engine::TimelinePlayer* player, const char* playerName, std::size_t index,
                                  bool required) {
    if (index >= anim.size() || !anim[index]) {
        engine().log().error("GameController: anim has no entry " + std::to_string(index));
        return false;
    }
    if (!player) {
        // The finish presentation's players may not be in the room yet; the flow goes on without them.
        if (!required) {
            return true;
        }
        engine().log().error(std::string("GameController: '") + playerName + "' is not set");
        return false;
    }
    player->play(anim[index]);
    return true;
}

void GameController::reportMissingReferences() {
    const std::pair<const char*, bool> required[] = {
        {"knotmenuController", static_cast<bool>(knotmenuController)},
        {"ellsav", static_cast<bool>(ellsav)},
        {"boxdirector", static_cast<bool>(boxdirector)},
        {"kalapacs", static_cast<bool>(kalapacs)},
        {"_audiosurceFX", static_cast<bool>(_audiosurceFX)},
        {"timeText", static_cast<bool>(timeText)},
        {"TutorialRotate", static_cast<bool>(TutorialRotate)},
        {"TutorialSwipe", static_cast<bool>(TutorialSwipe)},
        {"Boxbutton", static_cast<bool>(Boxbutton)},
        {"kilepesButton", static_cast<bool>(kilepesButton)},
    };
    for (const auto& [name, present] : required) {
        if (!present) {
            engine().log().error(std::string("GameController: '") + name + "' is not set");
        }
    }
    if (anim.size() < kTimelineEntries) {
        engine().log().error("GameController: anim holds " + std::to_string(anim.size()) +
                             " timelines, the room needs " + std::to_string(kTimelineEntries));
    }
    if (audio_clips.size() < kClipEntries) {
        engine().log().error("GameController: audio_clips holds " + std::to_string(audio_clips.size()) +
                             " clips, the room needs " + std::to_string(kClipEntries));
    }
}
