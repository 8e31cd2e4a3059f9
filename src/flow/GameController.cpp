#include "flow/GameController.h"

#include <algorithm>

#include "board/ContainerController.h"
#include "board/ellenorzosavcontroller.h"
#include "data/PreferenceKeys.h"
#include "data/SceneTags.h"
#include "data/TimeText.h"
#include "data/ToyStatistics.h"
#include "flow/ToyMenu.h"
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
constexpr std::size_t kTimeBoardTimeline = 2;
constexpr std::size_t kNoGradeTimeline = 3;
constexpr std::size_t kBronzeTimeline = 4;
constexpr std::size_t kSilverTimeline = 5;
constexpr std::size_t kGoldTimeline = 6;
constexpr std::size_t kDetailsOpenTimeline = 7;
constexpr std::size_t kDetailsCloseTimeline = 8;

// The time board's and the best-time label's lead-ins; the colour tags are the board's two colours.
constexpr const char* kBoardTimePrefix = "<color=#9EFFF4>Time: ";
constexpr const char* kBoardBestPrefix = "<color=#9EFFF4>Best Time: <color=#FFFA00>";
constexpr const char* kNewBestPrefix = "Best Time: ";
constexpr const char* kStoredBestPrefix = "Best time: ";  // as the board's start writes it

// The free look orbits the toy's front and one side, never round to its back.
constexpr float kMinYturn = -30.0f;
constexpr float kMaxYturn = 90.0f;

// Where a finish emoji appears, how big, and for how long: beside the toy, in front of the cameras.
constexpr glm::vec3 kEmojiPosition{-12.6f, 15.9f, -14.0f};
constexpr float kEmojiScale = 10.0f;
constexpr float kEmojiLifetime = 5.0f;

void setCameraActive(const engine::Ref<engine::VirtualCamera>& camera, bool active) {
    if (camera) {
        camera->object().setActive(active);
    }
}

void setImage(const engine::Ref<engine::Image>& image, bool enabled) {
    if (image) {
        image->setEnabled(enabled);
    }
}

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
    setImage(maciImage, true);
    setImage(Ximage, false);

    // 4. Hints only on the very first start of the app.
    if (!tutorial && TutorialPanel) {
        engine().destroy(*TutorialPanel);
    }

    // 5. Sends come from the gesture and the send control, never from this button.
    engine::setActive(Boxbutton, false);
    engine::setActive(kilepesButton, true);

    // 6.
    setCover(true);
}

void GameController::update() {
    // 1. The orbit acts only once its camera is the one switched on, so a finish presentation still
    //    running, or a play view, is never turned by the player's fingers.
    if (freeLook && FreeLookCamera && FreeLookCamera->object().activeInHierarchy()) {
        freeLookControl();
    }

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
    engine::setActive(TutorialRotate, !rightPieceInBar);
    engine::setActive(TutorialSwipe, rightPieceInBar);
}

void GameController::Boxolas() {
    // 1. Refused quietly: menu open, no board, a send still running, or nothing in the check bar.
    ContainerController* board = liveBoard();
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

    // 2. The board adds its own one when this call returns, so it ends two above the last turn.
    board->turn += 1;

    // 3. Finish camera.
    if (!playTimeline(cameraController.get(), "cameraController", kFinishCameraTimeline, false)) {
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
    if (ContainerController* board = _container.get()) {
        ToyStatistics::countFault(engine().prefs(), board->MentesName);
    }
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
        osztalyzat = engine().prefs().getString(PreferenceKeys::osztalyzatKey(board->MentesName));
    }

    // 5. The clock itself was stopped by whatever led here: a finish, a restart or a switch. Each
    //    attempt starts without mistakes (nothing counts them yet).
    _time = 0.0f;
    mistake = 0;

    // 6. The board has started, so the menu may load a toy again.
    allowToyLoads();

    // 7.
    setCover(true);
}

void GameController::Restart() {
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

    // 3.
    TimeStart = false;

    // 4. The fresh copy's board starts next frame and calls ujkor.
    if (!knotmenuController) {
        engine().log().error("GameController: 'knotmenuController' is not set");
        return;
    }
    knotmenuController->SimpleLoadJatek(loadJatekName);

    // 5. Every presentation of the finished attempt stops, the time board's too: still playing, it
    // would slide the grading panel back in over the new attempt after the lead-out has parked it.
    for (const auto* player : {&cameraController, &osztalyzasDirektor, &boardTimeDirector}) {
        if (*player) {
            (*player)->stop();
        }
    }

    // 6.
    CameraClear();
}

void GameController::boardStarted(ContainerController& board) {
    _container = engine::refTo(&board);
}

void GameController::showGradeLimits(float bronze, float silver, float gold) {
    engine::setText(egyCsillagText, TimeText::number(bronze) + " s");
    engine::setText(ketCsillagText, TimeText::number(silver) + " s");
    engine::setText(haromCsillagText, TimeText::number(gold) + " s");
}

void GameController::showBestTime(const std::string& bestTime) {
    engine::setText(bestTimeOnBoard, kBoardBestPrefix + bestTime);
    engine::setText(BestTimeText, kStoredBestPrefix + bestTime);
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

void GameController::kilepes() {
    engine().service<engine::System>().quit();
}

// --- best time and grade -------------------------------------------------------------------------

void GameController::TimeTable() {
    ContainerController* board = _container.get();
    if (!board) {
        engine().log().error("GameController: TimeTable without a board");
        return;
    }
    engine::Preferences& prefs = engine().prefs();
    const std::string key = PreferenceKeys::bestTimeKey(board->MentesName);
    const float stored = prefs.getFloat(key);  // 0: never finished
    const float t = _time;

    // 1. A first finish, or faster than the best. The attempt's own length picks the form for every
    //    time written here, so a best time under a minute can show in the long form.
    if (stored == 0.0f || t < stored) {
        prefs.setFloat(key, t);
        const std::string text = TimeText::chosenForm(t, t);
        bestTimeNowString = text;
        engine::setText(ActualTimeOnBoard, kBoardTimePrefix + text);
        engine::setText(bestTimeOnBoard, kBoardBestPrefix + text);
        engine::setText(BestTimeText, kNewBestPrefix + text);
    }

    // 2. Not faster than the best read above; a first finish passes here as well and writes the same
    //    board texts again. A tie is no new best. The interface's best-time label keeps its text.
    if (t >= stored) {
        const float best = prefs.getFloat(key);
        bestTimeNowString = TimeText::chosenForm(t, t);
        engine::setText(ActualTimeOnBoard, kBoardTimePrefix + bestTimeNowString);
        engine::setText(bestTimeOnBoard, kBoardBestPrefix + TimeText::chosenForm(best, t));
    }

    // 3.
    playTimeline(boardTimeDirector.get(), "boardTimeDirector", kTimeBoardTimeline, false);
}

void GameController::osztalyzas() {
    ContainerController* board = _container.get();
    if (!board) {
        engine().log().error("GameController: osztalyzas without a board");
        return;
    }

    // A mistake withholds every grade. Nothing counts mistakes, so today the time alone decides.
    if (mistake > 0) {
        playTimeline(osztalyzasDirektor.get(), "osztalyzasDirektor", kNoGradeTimeline, false);
        return;
    }

    // Best grade first, so limits authored out of order still give the better grade. A limit is
    // inclusive; a limit of 0 is never reached by a finished attempt.
    struct Grade {
        float limit;
        std::string_view name;
        std::size_t timeline;
    };
    const Grade grades[] = {
        {goldTime, PreferenceKeys::kGold, kGoldTimeline},
        {silverTime, PreferenceKeys::kSilver, kSilverTimeline},
        {bronzeTime, PreferenceKeys::kBronze, kBronzeTimeline},
    };
    for (const Grade& grade : grades) {
        if (_time > grade.limit) {
            continue;
        }
        // The grade read at the start of the attempt decides, so a slower attempt never lowers it.
        if (PreferenceKeys::gradeRank(osztalyzat) < PreferenceKeys::gradeRank(grade.name)) {
            engine().prefs().setString(PreferenceKeys::osztalyzatKey(board->MentesName), grade.name);
        }
        playTimeline(osztalyzasDirektor.get(), "osztalyzasDirektor", grade.timeline, false);
        return;
    }
}

// --- cameras -----------------------------------------------------------------------------------

void GameController::CameraClear() {
    // 1. A finish presentation still running would switch cameras back on.
    if (cameraController) {
        cameraController->stop();
    }

    // 2. The play view alone.
    setCameraActive(Focamera, true);
    setCameraActive(Secondcamera, false);
    setCameraActive(Thirdcamera, false);
    setCameraActive(MovingLeftToRightCamrea, false);
    setCameraActive(FreeLookCamera, false);

    // 3. Without a focus point the cameras keep the targets they have.
    if (engine::Object* focus = SecondFocus.get()) {
        if (Secondcamera) {
            Secondcamera->setLookAt(focus);
        }
        if (Thirdcamera) {
            Thirdcamera->setLookAt(focus);
        }
    }

    // 4. A finished toy is shown for looking at, not for playing.
    ContainerController* board = _container.get();
    if (board && engine().prefs().getString(PreferenceKeys::kirakvaKey(board->MentesName)) ==
                     PreferenceKeys::kKirakva) {
        OnlyFreeLookCamera();
        setCover(false);
    }
}

void GameController::OnlyFreeLookCamera() {
    // 1.
    if (cameraController) {
        cameraController->stop();
    }

    // 2. Switched on last, the free-look camera leads even if another stayed on.
    setCameraActive(Focamera, false);
    setCameraActive(Secondcamera, false);
    setCameraActive(Thirdcamera, false);
    setCameraActive(MovingLeftToRightCamrea, false);
    setCameraActive(FreeLookCamera, true);

    // 3.
    freeLook = true;
}

void GameController::freeLookControl() {
    // 1. Each moving finger turns the pivot by its own sideways movement, clamped after every finger,
    //    so the order of the fingers can matter at the ends of the orbit.
    const float dt = engine().time().deltaTime;
    for (const engine::Touch& touch : engine().input().touches()) {
        if (touch.phase != engine::TouchPhase::Moved) {
            continue;
        }
        Yturn += dt * horizontalSpeed * touch.deltaPosition.x;
        if (Yturn >= kMaxYturn) {
            Yturn = kMaxYturn;
        } else if (Yturn <= kMinYturn) {
            Yturn = kMinYturn;
        }
        if (freeLookForgo) {
            freeLookForgo->transform().setLocalEulerAngles({0.0f, Yturn, 0.0f});
        }
    }

    // 2. Wherever the orbit has taken it, the camera keeps the toy in the middle of the view.
    if (SecondFocus && FreeLookCamera) {
        FreeLookCamera->transform().lookAt(SecondFocus->transform().position());
    }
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

    // 2. A new root object, so the emoji is placed in the world and not under the template's parent.
    engine::Object& emoji = engine().instantiate(*HappyEmojis[entry]);
    emoji.transform().setPosition(kEmojiPosition);
    emoji.transform().setRotation(transform().rotation());

    // 3.
    emoji.transform().setLocalScale(kEmojiScale);
    // The templates wait switched off in the room; a copy is there to be seen.
    emoji.setActive(true);

    // 4.
    engine().destroy(emoji, kEmojiLifetime);
}

// --- the details panel ---------------------------------------------------------------------------

void GameController::detailsButton() {
    // Open: the close icon shows.
    if (Ximage && Ximage->enabled()) {
        if (!playTimeline(detailsPanelDirector.get(), "detailsPanelDirector", kDetailsCloseTimeline)) {
            return;
        }
        showDetailsClosed();
        return;
    }
    // Closed: the bear icon shows. With neither icon on, the control is in no state to toggle.
    if (maciImage && maciImage->enabled()) {
        if (!playTimeline(detailsPanelDirector.get(), "detailsPanelDirector", kDetailsOpenTimeline)) {
            return;
        }
        setImage(maciImage, false);
        setImage(buttonImage, false);
        setImage(Ximage, true);
    }
}

void GameController::detailsButtonReset() {
    // 1. Asked before anything plays, since closing changes the player's timeline.
    const bool wasOpen = detailsPanelOpen();

    // 2.
    if (knotmenuController) {
        knotmenuController->hideDetailsControl();
    }

    // 3.
    if (wasOpen) {
        showDetailsClosed();
        playTimeline(detailsPanelDirector.get(), "detailsPanelDirector", kDetailsCloseTimeline);
    }
}

void GameController::detailsButImmediately() {
    if (!detailsPanelOpen()) {
        return;
    }
    if (!playTimeline(detailsPanelDirector.get(), "detailsPanelDirector", kDetailsCloseTimeline)) {
        return;
    }
    showDetailsClosed();
}

bool GameController::detailsPanelOpen() const {
    // The panel's player remembers what it played last: the opening timeline means it is open.
    return detailsPanelDirector && kDetailsOpenTimeline < anim.size() && anim[kDetailsOpenTimeline] &&
           detailsPanelDirector->timeline() == anim[kDetailsOpenTimeline];
}

void GameController::showDetailsClosed() {
    setImage(maciImage, true);
    setImage(Ximage, false);
    setImage(buttonImage, true);
}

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
