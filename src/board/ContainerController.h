#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace engine {
class Material;
class Object;
class Renderer;
class Timeline;
class TimelinePlayer;
}  // namespace engine

class PuzzleFlow;
class ellenorzosavcontroller;

// The board of one toy: its model pieces and their free-standing copies on the piece ring, the
// scatter of the copies over the ring's slots, the materials that show the growing model, and the
// send, flight and fitting of a ring piece. One per toy object; it lives and dies with the toy.
//
// Pieces are numbered in assembly order: index i names model piece i and ring piece i.
class ContainerController : public engine::Component {
    ENGINE_COMPONENT(ContainerController)
  public:
    // Fixed values of the game; the ring's geometry and the send's timing are in RingModel.
    static constexpr int kNoRightFlight = 900;    // oldTurn while no right flight is under way
    static constexpr float kReturnSpeed = 50.0f;  // units per second, relative to the ring
    static constexpr const char* kDefaultLayer = "Default";

    static const engine::FieldTable& fields();
    void start() override;   // board start: the assembled display or a new puzzle
    void update() override;  // the colour pulse, then the flight step

    // --- set-up -----------------------------------------------------------------------------
    void NewContainer();  // reset the flags and start a new puzzle
    void JatekStart();    // set up a new puzzle ("game start")
    void Szetosztas();    // scatter the ring pieces over the slots
    // A point (x, z) on the circle of `radius` around `center`, `ang` degrees from +z toward +x.
    static glm::vec2 RandomCircle(const glm::vec3& center, float radius, float ang);
    // Shows the placed model pieces, highlights the wanted one with atlatszoMaterial[randomcolor]
    // and hides the rest.
    void MaterialClear(int randomcolor);
    void secondMrendSetUp();  // puts the highlight on the "2DElem" layer and collects its details

    // --- sending and fitting ----------------------------------------------------------------
    void Boxolas(int idt);      // send ring piece idt ("boxing it in")
    void JatekHelyen(int idt);  // fit ring piece idt into the model ("toy in place")
    void CallTrunisDone();      // (re)start the delayed clear of `send`
    void finish();              // the toy is complete: last piece opaque, assembled mark stored
    void ClearContainer();      // show an already assembled toy

    // --- what others report to the board ------------------------------------------------------
    // The board alone changes its `id`, `ellenorzosavAktiv`, `inCenter`, `turn` and the check bar's
    // `savbe`; what the pieces' contacts and the puzzle controller learn comes in through these.
    void barContact(int index, bool inBar);  // ring piece `index` entered (true) or left the check bar
    void zoneContact(bool inZone);           // a ring piece entered (true) or left the middle zone
    // The controller's new attempt: the check bar starts empty, since whatever stood in it belonged
    // to the toy before. An assembled toy keeps no hold on the bar, so the room's is emptied then.
    void attemptStarted();
    // The controller has taken a refused piece's fault: the piece turns home, and a middle-zone
    // contact still standing must not end that flight.
    void faultTaken();
    // The controller's finish has taken over the last send: no piece is wanted any more. The send
    // in progress still adds its own one to `turn`, which so ends two above the last piece.
    void finishTookOver();

    // --- fields, in the order the toy files and the console list them ---------------------------
    std::string MentesName;    // save name: prefix of the toy's preference keys
    float bronzeTime = 10.0f;  // grade limits in seconds
    float silverTime = 6.0f;
    float goldTime = 4.0f;
    std::vector<engine::Ref<engine::Object>> szetszortJatekdarabok;  // ring pieces ("scattered pieces")
    std::vector<engine::Ref<engine::Object>> eredetiJatekDarabok;    // model pieces ("original pieces")
    std::vector<glm::vec3> kezdopontok;  // start points: ring piece i relative to its parent
    std::vector<std::shared_ptr<engine::Material>> eredetiMaterial;   // model piece i's own material
    std::vector<std::shared_ptr<engine::Material>> atlatszoMaterial;  // transparent highlight
    std::shared_ptr<engine::Material> secondAtlatszoMaterial;         // worn by detail parts until fitted
    std::vector<float> yPos;                                          // height of ring piece i on the ring
    std::vector<float> Allscale;                                      // scale of ring piece i on the ring
    std::vector<float> beginScale;                     // scale of ring piece i on reaching its model piece
    std::vector<engine::Ref<engine::Renderer>> mrend;  // model piece i's renderer
    float Foktavolsag = 30.0f;                      // degrees between neighbouring slots ("degree distance")
    float sugar = 50.0f;                            // ring radius ("radius")
    float startAngle = 0.0f;                        // reference angle of the slots, degrees
    engine::Ref<engine::Object> SecondFocus;        // look-at point for the puzzle cameras
    engine::Ref<engine::Renderer> actualMeshColor;  // the highlighted renderer; pulses while set
    // The two colours the highlight once swept between. The highlight now wears its piece's own
    // colours, so they are no longer drawn; they stay as fields because saved toys carry them.
    engine::Color startColor{1.0f};
    engine::Color endColor{1.0f};
    float ColorSpeed = 0.0f;  // one sweep of the pulse takes 1 / ColorSpeed seconds
    // The pulse of the highlight: its opacity rises from the low to the high share of its own
    // colour's, and its colour brightens toward white by up to pulseGlow, then both fall back.
    float pulseLowOpacity = 0.25f;
    float pulseHighOpacity = 0.8f;
    float pulseGlow = 0.3f;
    int randomNum = 0;                            // the slot number drawn last
    bool szetosztasFinish = false;                // the scatter is done; flights run only while true
    std::vector<int> puffernumber;                // slot number (1 to N) of ring piece i
    int turn = 0;                                 // index of the piece to place next
    int maxturn = 0;                              // N - 1
    int id = 0;                                   // ring piece last reported by the check bar
    int oldTurn = kNoRightFlight;                 // index of a right flight's piece
    int changeid = 0;                             // ring piece in flight
    bool inCenter = false;                        // a ring piece touches the middle zone
    engine::Ref<ellenorzosavcontroller> ellsavc;  // the scene's check bar
    bool TevesJatekElem = false;                  // the piece in flight was refused ("wrong piece")
    bool forgatasPossible = false;   // false while a wrongly sent piece is out ("turning possible")
    bool send = false;               // a flight is running
    bool ellenorzosavAktiv = false;  // a ring piece stands in the check bar
    float lokesSpeed = 0.0f;         // flight speed, units per second ("push speed")
    std::vector<engine::Ref<engine::TimelinePlayer>> _director;  // model piece i's timeline player
    std::shared_ptr<engine::Timeline> popUp;  // played on a model piece when its piece is fitted
    engine::Ref<PuzzleFlow> Game_controller;
    bool kirakottJatek = false;  // an authored, assembled toy: no puzzle starts
    bool firstTouch = false;     // a piece has been sent, so the clock was started
    std::string BestTimeTextString;
    std::vector<engine::Ref<engine::Renderer>> secondMrends;     // detail renderers of the highlight
    engine::Ref<engine::Object> finishActivate;                  // switched on when the toy is complete
    engine::Ref<engine::TimelinePlayer> finishDirectorActivate;  // played when the toy is complete

  private:
    bool fail(const std::string& what);
    // Finds the room's puzzle controller and becomes its board; false (logged) without one.
    bool registerWithController();
    int pieceCount() const { return static_cast<int>(eredetiJatekDarabok.size()); }
    bool validPiece(int i) const;
    void writeStarLabels();
    void writeBestTimeLabels();
    bool collectModelPieces();
    bool prepareRingPieces();
    void colourPulse();
    // The see-through `highlight` made to look like `own`: its colour, picture and picture offset.
    static void wearOwnLook(engine::Renderer& renderer, const std::shared_ptr<engine::Material>& highlight,
                            const std::shared_ptr<engine::Material>& own);
    // The colour of a highlighted part whose own material is `own`, at share p of the pulse.
    engine::Color pulseColour(const std::shared_ptr<engine::Material>& own, float p) const;
    void flightStep();
    bool outwardFlight(int c);
    void returnFlight(int c);
    float flightScale(int c, const glm::vec3& local, const glm::vec3& target) const;
};
