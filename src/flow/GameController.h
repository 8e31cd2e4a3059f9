#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "flow/PuzzleControl.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
class FadeGroup;
class Image;
class Label;
class Object;
class Timeline;
class TimelinePlayer;
class VirtualCamera;
}  // namespace engine

class ContainerController;
class FaultFeedback;
class FitFeedback;
class ToyMenu;
class ellenorzosavcontroller;

// The room's one puzzle controller. It owns the clock of an attempt, accepts and paces the player's
// sends, answers the board's reports (turn done, piece fitted, wrong piece), runs the finish, starts
// a new attempt whenever a board starts, restarts a toy and quits the app.
//
// The board reaches it as a PuzzleFlow and the menu as a PuzzleControl. Fields are public for the
// parts of the controller that stand apart (CameraRig, Grading ...) and for tests to read; others
// change them through the calls below.
class GameController : public PuzzleControl {
    ENGINE_COMPONENT(GameController)
  public:
    static const engine::FieldTable& fields();
    void start() override;
    void update() override;

    // --- the flow ------------------------------------------------------------------------------
    void Boxolas();                      // send the piece standing in the check bar
    void Csusztatas(int idt);            // the sending sequence: hand piece idt to the board, then re-arm
    void TurnisDone(int turn) override;  // the board accepted the right piece for `turn`
    void AnimationIsDone(int turn) override;  // piece `turn` has been fitted into the model
    void Fault() override;                    // a wrong piece reached the model and is refused
    void Finish();                            // the last piece was sent: stop the clock, present the result
    void ujkor() override;                    // new attempt: a board has just started
    void Restart();                           // rebuild the loaded toy from scratch
    // Drops a send still under way, for a toy that is about to be replaced (restart, another toy).
    void abandonSend();
    // Stops the finish presentation of the attempt that ends (camera tour, time board, grade), for
    // the same reasons: left playing, the time board slides the grading panel back over the next one.
    void stopFinishPresentation();
    // The toy just loaded has started, with or without a puzzle: the menu may load the next one.
    void allowToyLoads() override;
    void kilepes();  // quit the app

    // --- what a board tells it -----------------------------------------------------------------
    void boardStarted(ContainerController& board) override;
    void showGradeLimits(float bronze, float silver, float gold) override;
    void showBestTime(const std::string& bestTime) override;
    void focusOn(const engine::Ref<engine::Object>& focus) override { SecondFocus = focus; }
    void setLastTurn(int lastTurn) override { maxTurn = lastTurn; }
    bool pieceChoiceOpen() const override { return idcheck; }
    void startClock() override { TimeStart = true; }

    // --- what the menu tells it ----------------------------------------------------------------
    void setTutorial(bool on) override { tutorial = on; }
    void setMenuOpen(bool open) override { knotmenuopen = open; }
    void toyLoaded(const std::string& name) override { loadJatekName = name; }
    void toyReplaced(const std::string& name) override;

    // --- best time and grade ---------------------------------------------------------------------
    void TimeTable();   // best-time step of the finish
    void osztalyzas();  // grading step of the finish

    // --- cameras, effects and the details panel -------------------------------------------------
    void CameraClear() override;         // the play view, or the free look for a toy already finished
    void OnlyFreeLookCamera() override;  // the free-look view alone
    void CrateHappyEmojis();             // one finish emoji ("create"), called by the finish presentation
    void detailsButton();                // open or close the details panel
    void detailsButtonReset() override;  // close it if open and hide the menu's details control
    void detailsButImmediately();        // close it if open

    // --- flow fields, in their documented order ------------------------------------------------
    engine::Ref<ContainerController> _container;  // board of the loaded toy; set by the board
    engine::Ref<ToyMenu> knotmenuController;
    engine::Ref<ellenorzosavcontroller> ellsav;       // the check bar
    engine::Ref<engine::TimelinePlayer> boxdirector;  // plays anim[0] on every send
    engine::Ref<engine::TimelinePlayer> kalapacs;     // "hammer": replays the timeline it holds
    engine::Ref<engine::AudioSource> _audiosurceFX;
    std::vector<std::shared_ptr<engine::AudioClip>> audio_clips;  // effect sounds by fixed index
    std::vector<std::shared_ptr<engine::Timeline>> anim;          // timelines by fixed index
    bool boxagain = true;                                         // "box again": a new send may start
    int maxTurn = 0;   // index of the last turn; the board writes it after its scatter
    int actualid = 0;  // the board's check-bar piece, frozen while a send runs
    std::string timeTextString;
    float _time = 0.0f;  // seconds of the attempt
    engine::Ref<engine::Label> timeText;
    bool TimeStart = false;     // the clock runs
    std::string loadJatekName;  // model name of the toy in play ("jatek": toy)
    bool idcheck = false;       // the check bar may change the board's `id`
    bool tutorial = false;      // first-start hints are on; the menu sets it in its creation step
    bool knotmenuopen = false;  // the menu is open over the room: sends are refused
    engine::Ref<engine::Object> TutorialPanel;  // optional
    engine::Ref<engine::Object> TutorialRotate;
    engine::Ref<engine::Object> TutorialSwipe;
    engine::Ref<engine::Object> Boxbutton;
    engine::Ref<engine::Object> kilepesButton;  // "kilepes": exit

    // --- best time and grade fields ------------------------------------------------------------
    float bronzeTime = 0.0f;  // grade limits in seconds, copied from the board at each attempt
    float silverTime = 0.0f;
    float goldTime = 0.0f;
    std::string osztalyzat;  // "grade": the toy's stored grade as read at the start of the attempt
    int mistake = 0;         // a count above 0 withholds the grade; nothing raises it
    std::string bestTimeNowString;
    engine::Ref<engine::Label> ActualTimeOnBoard;
    engine::Ref<engine::Label> bestTimeOnBoard;
    engine::Ref<engine::Label> BestTimeText;
    engine::Ref<engine::Label> egyCsillagText;    // one star: the bronze limit
    engine::Ref<engine::Label> ketCsillagText;    // two stars: silver
    engine::Ref<engine::Label> haromCsillagText;  // three stars: gold
    engine::Ref<engine::TimelinePlayer> boardTimeDirector;
    engine::Ref<engine::TimelinePlayer> osztalyzasDirektor;
    engine::Ref<engine::Object> osztalyzoPanel;  // the grading panel
    engine::Ref<engine::FadeGroup> cvgroup;      // its fade group, taken at the start step
    bool Csillagokkivezetes = false;             // "leading the stars out": the panel is parking

    // --- camera, cover and effect fields -------------------------------------------------------
    engine::Ref<engine::Object> SecondFocus;    // optional focus point of the loaded toy
    engine::Ref<engine::Object> freeLookForgo;  // pivot of the free look ("forgó": pivot)
    engine::Ref<engine::TimelinePlayer> cameraController;
    engine::Ref<engine::Animator> takaroanim;  // the cover ("takaro")
    engine::Ref<engine::VirtualCamera> Focamera;
    engine::Ref<engine::VirtualCamera> Secondcamera;
    engine::Ref<engine::VirtualCamera> Thirdcamera;
    engine::Ref<engine::VirtualCamera> MovingLeftToRightCamrea;
    engine::Ref<engine::VirtualCamera> FreeLookCamera;
    std::vector<engine::Ref<engine::Object>> HappyEmojis;
    int maxHappyEmojis = 0;  // index of the last template, set at the start step
    // The ways up the emojis rise, each its own place on the screen: a new emoji takes one that no
    // emoji still there holds, so no two ever meet; with every one held it waits for the next call.
    // Empty: each emoji rises along its template's own.
    std::vector<std::shared_ptr<engine::Timeline>> emojiPaths;
    // The finish camera for reduced motion: the close view at once, with the same emojis; optional.
    std::shared_ptr<engine::Timeline> stillFinishCamera;
    bool freeLook = false;         // the free-look touch control may act
    float horizontalSpeed = 5.0f;  // degrees of orbit per pixel of finger movement and second
    float Yturn = 0.0f;            // orbit of the pivot in degrees, kept within -30..90; kept across toys
    engine::Ref<engine::TimelinePlayer> detailsPanelDirector;
    engine::Ref<engine::Image> maciImage;    // bear ("maci") icon: shown while the details panel is closed
    engine::Ref<engine::Image> Ximage;       // close icon: shown while it is open
    engine::Ref<engine::Image> buttonImage;  // the control's background, shown with the bear

    // --- presentation of a send's outcome, optional ------------------------------------------------
    engine::Ref<FaultFeedback> faultFeedback;  // the red flash, the shake and the count of a refusal
    engine::Ref<FitFeedback> fitFeedback;      // the sparks and the rising note of a fit

  private:
    // The parts of the controller's work that stand apart, on its fields.
    friend class CameraRig;
    friend class DetailsPanel;
    friend class Grading;
    friend class TutorialHints;

    // Entries of `anim`, as its slots name them.
    static constexpr std::size_t kSendTimeline = 0;
    static constexpr std::size_t kFinishCameraTimeline = 1;
    static constexpr std::size_t kTimeBoardTimeline = 2;
    static constexpr std::size_t kNoGradeTimeline = 3;
    static constexpr std::size_t kBronzeTimeline = 4;
    static constexpr std::size_t kSilverTimeline = 5;
    static constexpr std::size_t kGoldTimeline = 6;
    static constexpr std::size_t kDetailsOpenTimeline = 7;
    static constexpr std::size_t kDetailsCloseTimeline = 8;

    // The emojis standing now and the entry of emojiPaths each holds.
    struct RisingEmoji {
        engine::Ref<engine::Object> emoji;
        std::size_t path;
    };
    std::vector<RisingEmoji> risingEmojis_;
    // An entry of emojiPaths that no emoji holds; nothing when every one is held.
    std::optional<std::size_t> freeEmojiPath();

    // The board of the toy in play; none while that toy is being replaced.
    ContainerController* liveBoard() const;
    bool playClip(std::size_t index, float pitch = 1.0f);
    // Plays anim[index] on the player; false, logged, when the entry or a required player is missing.
    bool playTimeline(engine::TimelinePlayer* player, const char* playerName, std::size_t index,
                      bool required = true);
};
