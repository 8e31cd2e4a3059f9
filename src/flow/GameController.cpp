#include "flow/GameController.h"

#include <algorithm>

#include "board/ContainerController.h"
#include "board/ellenorzosavcontroller.h"
#include "data/PlayerSettings.h"
#include "data/PreferenceKeys.h"
#include "data/SceneTags.h"
#include "data/TimeText.h"
#include "data/ToyStatistics.h"
#include "flow/CameraRig.h"
#include "flow/DetailsPanel.h"
#include "flow/FaultFeedback.h"
#include "flow/FitFeedback.h"
#include "flow/Grading.h"
#include "flow/ToyMenu.h"
#include "flow/TutorialHints.h"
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
constexpr float kHandOverDelay = 0.04f;  // send → the board judges the piece
constexpr float kCheckBarDelay = 0.3f;   // → the check bar may change the board's id again
constexpr float kNextSendDelay = 0.1f;   // → a new send may start

// Clip indices of the effect sounds.
constexpr int kFirstFinishClip = 0;
constexpr int kFinishClipCount = 2;
constexpr int kFirstFaultClip = 3;
constexpr int kFaultClipCount = 3;
constexpr std::size_t kFittedClip = 6;

// Where a finish emoji appears, how big, and for how long: beside the toy, in front of the cameras.
constexpr glm::vec3 kEmojiPosition{-12.6f, 15.9f, -14.0f};
constexpr float kEmojiScale = 10.0f;
constexpr float kEmojiLifetime = 5.0f;

}  // namespace

const engine::FieldTable& GameController::fields() {
    static const engine::FieldTable table =
        engine::FieldTable::of<GameController>()
            .add("_container", &GameController::_container)
            .ref("knotmenuController", &GameController::knotmenuController, engine::Required::yes)
            .ref("ellsav", &GameController::ellsav, engine::Required::yes)
            .ref("boxdirector", &GameController::boxdirector, engine::Required::yes)
            .ref("kalapacs", &GameController::kalapacs, engine::Required::yes)
            .ref("_audiosurceFX", &GameController::_audiosurceFX, engine::Required::yes)
            .slots("audio_clips", &GameController::audio_clips,
                   {"finishA", "finishB", "spare", "faultA", "faultB", "faultC", "fitted"})
            .slots("anim", &GameController::anim,
                   {"send", "finishCamera", "timeBoard", "gradeNone", "gradeBronze", "gradeSilver",
                    "gradeGold", "detailsOpen", "detailsClose"})
            .add("boxagain", &GameController::boxagain)
            .add("maxTurn", &GameController::maxTurn)
            .add("actualid", &GameController::actualid)
            .add("timeTextString", &GameController::timeTextString)
            .add("_time", &GameController::_time, engine::Unit::seconds)
            .ref("timeText", &GameController::timeText, engine::Required::yes)
            .add("TimeStart", &GameController::TimeStart)
            .add("loadJatekName", &GameController::loadJatekName)
            .add("idcheck", &GameController::idcheck)
            .add("tutorial", &GameController::tutorial)
            .add("knotmenuopen", &GameController::knotmenuopen)
            .add("TutorialPanel", &GameController::TutorialPanel)
            .ref("TutorialRotate", &GameController::TutorialRotate, engine::Required::yes)
            .ref("TutorialSwipe", &GameController::TutorialSwipe, engine::Required::yes)
            .ref("Boxbutton", &GameController::Boxbutton, engine::Required::yes)
            .ref("kilepesButton", &GameController::kilepesButton, engine::Required::yes)

            .add("bronzeTime", &GameController::bronzeTime, engine::Unit::seconds)
            .add("silverTime", &GameController::silverTime, engine::Unit::seconds)
            .add("goldTime", &GameController::goldTime, engine::Unit::seconds)
            .add("osztalyzat", &GameController::osztalyzat)
            .add("mistake", &GameController::mistake)
            .add("bestTimeNowString", &GameController::bestTimeNowString)
            .ref("ActualTimeOnBoard", &GameController::ActualTimeOnBoard, engine::Required::yes)
            .ref("bestTimeOnBoard", &GameController::bestTimeOnBoard, engine::Required::yes)
            .ref("BestTimeText", &GameController::BestTimeText, engine::Required::yes)
            .ref("egyCsillagText", &GameController::egyCsillagText, engine::Required::yes)
            .ref("ketCsillagText", &GameController::ketCsillagText, engine::Required::yes)
            .ref("haromCsillagText", &GameController::haromCsillagText, engine::Required::yes)
            .ref("boardTimeDirector", &GameController::boardTimeDirector, engine::Required::yes)
            .ref("osztalyzasDirektor", &GameController::osztalyzasDirektor, engine::Required::yes)
            .ref("osztalyzoPanel", &GameController::osztalyzoPanel, engine::Required::yes)
            .add("cvgroup", &GameController::cvgroup)
            .add("Csillagokkivezetes", &GameController::Csillagokkivezetes)

            .add("SecondFocus", &GameController::SecondFocus)
            .ref("freeLookForgo", &GameController::freeLookForgo, engine::Required::yes)
            .ref("cameraController", &GameController::cameraController, engine::Required::yes)
            .ref("takaroanim", &GameController::takaroanim, engine::Required::yes)
            .ref("Focamera", &GameController::Focamera, engine::Required::yes)
            .ref("Secondcamera", &GameController::Secondcamera, engine::Required::yes)
            .ref("Thirdcamera", &GameController::Thirdcamera, engine::Required::yes)
            .ref("MovingLeftToRightCamrea", &GameController::MovingLeftToRightCamrea, engine::Required::yes)
            .ref("FreeLookCamera", &GameController::FreeLookCamera, engine::Required::yes)
            .ref("HappyEmojis", &GameController::HappyEmojis, engine::Required::yes)
            .add("maxHappyEmojis", &GameController::maxHappyEmojis)
            .add("emojiPaths", &GameController::emojiPaths)
            .add("stillFinishCamera", &GameController::stillFinishCamera)
            .add("freeLook", &GameController::freeLook)
            .add("horizontalSpeed", &GameController::horizontalSpeed)
            .add("Yturn", &GameController::Yturn, engine::Unit::degrees)
            .ref("detailsPanelDirector", &GameController::detailsPanelDirector, engine::Required::yes)
            .ref("maciImage", &GameController::maciImage, engine::Required::yes)
            .ref("Ximage", &GameController::Ximage, engine::Required::yes)
            .ref("buttonImage", &GameController::buttonImage, engine::Required::yes)

            .op("Boxolas", &GameController::Boxolas)
            .op("Csusztatas", &GameController::Csusztatas)
            .op("TurnisDone", &GameController::TurnisDone)
            .op("AnimationIsDone", &GameController::AnimationIsDone)
            .op("Fault", &GameController::Fault)
            .op("Finish", &GameController::Finish)
            .op("ujkor", &GameController::ujkor)
            .op("Restart", &GameController::Restart)
            .op("kilepes", &GameController::kilepes)
            .op("TimeTable", &GameController::TimeTable)
            .op("osztalyzas", &GameController::osztalyzas)
            .op("CameraClear", &GameController::CameraClear)
            .op("OnlyFreeLookCamera", &GameController::OnlyFreeLookCamera)
            .op("CrateHappyEmojis", &GameController::CrateHappyEmojis)
            .op("detailsButton", &GameController::detailsButton)
            .op("detailsButtonReset", &GameController::detailsButtonReset)
            .add("faultFeedback", &GameController::faultFeedback)
            .add("fitFeedback", &GameController::fitFeedback)
            .op("detailsButImmediately", &GameController::detailsButImmediately);
    return table;
}

void GameController::start() {
    // 1. The exit control is shown again in step 5, once the tutorial panel is settled.
    engine::setActive(kilepesButton, false);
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
    DetailsPanel(*this).startClosed();

    // 4. Hints only on the very first start of the app.
    if (!tutorial && TutorialPanel) {
        engine().destroy(*TutorialPanel);
    }

    // 5. Sends come from the gesture and the send control, never from this button.
    engine::setActive(Boxbutton, false);
    engine::setActive(kilepesButton, true);

    // 6. The cover goes in, as for every new attempt.
    CameraRig(*this).setCover(true);
}

void GameController::update() {
    // 1. The orbit acts only once its camera is the one switched on, so a finish presentation still
    //    running, or a play view, is never turned by the player's fingers.
    if (freeLook && FreeLookCamera && FreeLookCamera->object().activeInHierarchy()) {
        CameraRig(*this).orbit();
    }

    // 2. Follow the check bar while no send runs; a running send keeps the index it started with.
    if (ContainerController* board = _container.get()) {
        if (boxagain) {
            actualid = board->id;
        }
        if (tutorial && TutorialPanel) {
            TutorialHints(*this).follow(board->turn);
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

    // 4. A grading panel still in view is led out a frame at a time.
    if (Csillagokkivezetes) {
        Grading(*this).leadOutPanel();
    }
}

void GameController::Boxolas() {
    // 1. Refused quietly: menu open, no board, a send still running, or nothing in the check bar.
    ContainerController* board = liveBoard();
    ellenorzosavcontroller* bar = ellsav.get();
    if (knotmenuopen) {
        // The player sees the menu and expects nothing; someone sending from the console or a
        // key binding would otherwise wonder why the ring did not answer.
        engine().log().info("GameController: no send while the menu is open");
        return;
    }
    if (!board || !boxagain || !bar || !bar->savbe) {
        return;
    }

    // 2. Freeze the board's id: the piece leaving the bar must not change what is being sent.
    idcheck = false;

    // 3. The sending sequence is the controller's only sequence; a new one replaces any left over.
    cancelSequences();
    Csusztatas(actualid);

    // 4. The send timeline plays, and the hammer replays the one it holds.
    if (!playTimeline(boxdirector.get(), "boxdirector", kSendTimeline)) {
        return;
    }
    if (!kalapacs) {
        engine().log().error("GameController: 'kalapacs' is not set");
        return;
    }
    kalapacs->play();

    // 5. No new send until the sequence re-arms.
    boxagain = false;

    // 6. The last piece is on its way: the hints have done their job.
    if (tutorial && board->turn >= maxTurn) {
        tutorial = false;
    }
}

void GameController::Csusztatas(int idt) {
    // The piece index belongs to the board it was sent on: a toy rebuilt meanwhile has a board of its
    // own, whose ring must never take a piece chosen on its predecessor's.
    const engine::Ref<ContainerController> sentOn = _container;
    startSequence()
        .wait(kHandOverDelay)
        .then([this, sentOn, idt] {
            ContainerController* board = liveBoard();
            if (board && board == sentOn.get()) {
                // The board's first send, right or wrong, is what makes its attempt count.
                const bool firstSend = !board->firstTouch;
                board->Boxolas(idt);
                if (firstSend && board->firstTouch) {
                    ToyStatistics::countAttempt(engine().prefs(), board->MentesName);
                }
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

    // 2. The board learns that no piece is wanted any more; it adds its own one when this call
    //    returns, so its turn ends two above the last.
    board->finishTookOver();

    // 3. Finish camera. With reduced motion it cuts to the close view instead of touring the toy.
    if (cameraController && stillFinishCamera &&
        PlayerSettings::on(engine().prefs(), PreferenceKeys::kReducedMotion)) {
        cameraController->play(stillFinishCamera);
    } else if (!playTimeline(cameraController.get(), "cameraController", kFinishCameraTimeline, false)) {
        return;
    }

    // 4. The model shown complete and the assembled mark stored.
    board->finish();

    // 5. The clock stops while the last piece is still in flight; its landing adds no time. A toy of
    //    one piece starts and stops its clock in this same hand-over, before any frame counted it:
    //    its attempt takes at least this frame, since a time of 0 reads as "no best time".
    freeLook = true;
    TimeStart = false;
    _time = std::max(_time, engine().time().deltaTime);

    // 6., 7. The statistics go with the best time and grade, in this frame's one write of the store.
    TimeTable();
    osztalyzas();
    ToyStatistics::countFinish(engine().prefs(), board->MentesName, _time);

    // 8. The cover goes out: the finished toy is shown.
    CameraRig(*this).setCover(false);

    // 9. Hints are for a first attempt only, and this one is over.
    if (TutorialPanel) {
        engine().destroy(*TutorialPanel);
    }
}

void GameController::AnimationIsDone(int turn) {
    ContainerController* board = _container.get();
    // Every landing has its moment, the last piece's too; the piece landing is the one in flight.
    if (board && fitFeedback && board->changeid >= 0 &&
        static_cast<std::size_t>(board->changeid) < board->eredetiJatekDarabok.size()) {
        if (engine::Object* place =
                board->eredetiJatekDarabok[static_cast<std::size_t>(board->changeid)].get()) {
            fitFeedback->pieceFitted(*place);
        }
    }
    // The last piece's landing changes nothing else: the finish has already shown the whole model.
    if (turn >= maxTurn || !board) {
        return;
    }
    board->MaterialClear(0);
    playClip(kFittedClip, fitFeedback ? fitFeedback->fittedPitch() : 1.0f);
}

void GameController::Fault() {
    if (ContainerController* board = _container.get()) {
        ToyStatistics::countFault(engine().prefs(), board->MentesName);
        // The refused piece is the one in flight.
        const auto refused = static_cast<std::size_t>(board->changeid);
        if (faultFeedback && board->changeid >= 0 && refused < board->szetszortJatekdarabok.size()) {
            if (engine::Object* piece = board->szetszortJatekdarabok[refused].get()) {
                faultFeedback->pieceRefused(*piece);
            }
        }
    }
    if (!playClip(static_cast<std::size_t>(
            engine().random().range(kFirstFaultClip, kFirstFaultClip + kFaultClipCount)))) {
        return;
    }
    // The refused piece is on its way back; the board lets go of its middle-zone contact.
    if (ContainerController* board = _container.get()) {
        board->faultTaken();
    }
}

void GameController::ujkor() {
    // 1. A grading panel left in view by the previous finish is led out.
    if (osztalyzoPanel && osztalyzoPanel->transform().localPosition().y != Grading::kParkedHeight &&
        !Csillagokkivezetes) {
        Csillagokkivezetes = true;
    }

    // 2. Contacts of the previous toy's pieces are gone with it: the board empties the check bar.
    if (ContainerController* board = _container.get()) {
        board->attemptStarted();
    }

    // 3., 4. Limits and stored grade of the toy that has just started.
    if (ContainerController* board = _container.get()) {
        bronzeTime = board->bronzeTime;
        silverTime = board->silverTime;
        goldTime = board->goldTime;
        osztalyzat = engine().prefs().getString(PreferenceKeys::osztalyzatKey(board->MentesName));
    }

    // 5. The clock itself was stopped by whatever led here: a finish, a restart or a switch. Each
    //    attempt starts without mistakes (nothing counts them yet).
    _time = 0.0f;
    mistake = 0;
    if (faultFeedback) {
        faultFeedback->newAttempt();
    }
    if (fitFeedback) {
        fitFeedback->newAttempt();
    }

    // 6. The board has started, so the menu may load a toy again.
    allowToyLoads();

    // 7. The cover goes in for the new attempt.
    CameraRig(*this).setCover(true);
}

void GameController::Restart() {
    // The fresh copy is built and checked before anything of the attempt in play changes: a model
    // refused since the toy was loaded (an author editing it while the game runs) keeps the toy and
    // its attempt as they are.
    std::optional<engine::StagedLoad> fresh;
    if (knotmenuController) {
        fresh = knotmenuController->prepareToy(loadJatekName);
        if (!fresh) {
            return;
        }
    }

    // 1. Without this the new copy would open assembled again.
    if (ContainerController* board = _container.get()) {
        engine().prefs().setString(PreferenceKeys::kirakvaKey(board->MentesName),
                                   PreferenceKeys::kNincsKirakva);
    }

    // 2. The old copy goes at the end of this frame, and a send still under way goes with it:
    // its piece index and the frozen check bar belong to the old copy and must not reach the new.
    if (engine::Object* toy = engine().findWithTag(SceneTags::kToy)) {
        engine().destroy(*toy);
    }
    abandonSend();

    // 3. The fresh copy's clock starts only at its first send.
    TimeStart = false;

    // 4. The fresh copy's board starts next frame and calls ujkor.
    if (!fresh) {
        engine().log().error("GameController: 'knotmenuController' is not set");
        return;
    }
    engine().place(std::move(*fresh));

    // 5. Every presentation of the finished attempt stops, the time board's too.
    stopFinishPresentation();

    // 6. The play view for the fresh copy.
    CameraClear();
}

void GameController::boardStarted(ContainerController& board) {
    _container = engine::refTo(&board);
}

void GameController::showGradeLimits(float bronze, float silver, float gold) {
    Grading(*this).showLimits(bronze, silver, gold);
}

void GameController::showBestTime(const std::string& bestTime) {
    Grading(*this).showStoredBest(bestTime);
}

void GameController::allowToyLoads() {
    if (knotmenuController) {
        knotmenuController->allowToyLoads();
    }
}

ContainerController* GameController::liveBoard() const {
    // A toy destroyed this frame stays until the frame ends, but it is already gone for the player.
    ContainerController* board = _container.get();
    return board && !board->object().destroyed() ? board : nullptr;
}

void GameController::abandonSend() {
    cancelSequences();
    idcheck = true;
    boxagain = true;
}

void GameController::stopFinishPresentation() {
    for (const auto* player : {&cameraController, &osztalyzasDirektor, &boardTimeDirector}) {
        if (*player) {
            (*player)->stop();
        }
    }
}

void GameController::toyReplaced(const std::string& name) {
    abandonSend();
    stopFinishPresentation();
    loadJatekName = name;
    TimeStart = false;
}

void GameController::kilepes() {
    engine().service<engine::System>().quit();
}

// --- best time and grade -------------------------------------------------------------------------

void GameController::TimeTable() {
    Grading(*this).bestTime();
}

void GameController::osztalyzas() {
    Grading(*this).grade();
}

// --- cameras -----------------------------------------------------------------------------------

void GameController::CameraClear() {
    CameraRig(*this).playView();
}

void GameController::OnlyFreeLookCamera() {
    CameraRig(*this).freeLookOnly();
}

// --- finish emojis -------------------------------------------------------------------------------

void GameController::CrateHappyEmojis() {
    // 1. The upper end of the draw is exclusive, hence the one added: every template can come up.
    if (HappyEmojis.empty()) {
        engine().log().error("GameController: HappyEmojis is empty");
        return;
    }
    const int index = engine().random().range(0, maxHappyEmojis + 1);
    const auto entry = static_cast<std::size_t>(index);
    if (index < 0 || entry >= HappyEmojis.size() || !HappyEmojis[entry]) {
        engine().log().error("GameController: HappyEmojis has no entry " + std::to_string(index));
        return;
    }
    // Two emojis on one way up would stand inside each other.
    const std::optional<std::size_t> path = freeEmojiPath();
    if (!emojiPaths.empty() && !path) {
        return;
    }

    // 2. A new root object, so the emoji is placed in the world and not under the template's parent.
    engine::Object& emoji = engine().instantiate(*HappyEmojis[entry]);
    if (path) {
        // Its player has not started yet, so it starts on this way up instead of its template's.
        if (auto* rise = emoji.getComponent<engine::TimelinePlayer>()) {
            rise->setTimeline(emojiPaths[*path]);
        }
        risingEmojis_.push_back({engine::refTo(&emoji), *path});
    }
    emoji.transform().setPosition(kEmojiPosition);
    emoji.transform().setRotation(transform().rotation());

    // 3. Every emoji at one size, whatever its template's.
    emoji.transform().setLocalScale(kEmojiScale);
    // The templates wait switched off in the room; a copy is there to be seen.
    emoji.setActive(true);

    // 4. Each emoji goes again on its own after a few seconds.
    engine().destroy(emoji, kEmojiLifetime);
}

std::optional<std::size_t> GameController::freeEmojiPath() {
    std::erase_if(risingEmojis_, [](const RisingEmoji& r) { return !r.emoji || r.emoji->destroyed(); });
    for (std::size_t path = 0; path < emojiPaths.size(); ++path) {
        const bool held = std::any_of(risingEmojis_.begin(), risingEmojis_.end(),
                                      [path](const RisingEmoji& r) { return r.path == path; });
        if (!held && emojiPaths[path]) {
            return path;
        }
    }
    return std::nullopt;
}

// --- the details panel ---------------------------------------------------------------------------

void GameController::detailsButton() {
    DetailsPanel(*this).toggle();
}

void GameController::detailsButtonReset() {
    DetailsPanel(*this).reset();
}

void GameController::detailsButImmediately() {
    DetailsPanel(*this).closeNow();
}

bool GameController::playClip(std::size_t index, float pitch) {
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
    _audiosurceFX->pitch = pitch;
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
        // Without a presentation player the results are still stored; the gap was reported at the
        // start step.
        if (!required) {
            return true;
        }
        engine().log().error(std::string("GameController: '") + playerName + "' is not set");
        return false;
    }
    player->play(anim[index]);
    return true;
}
