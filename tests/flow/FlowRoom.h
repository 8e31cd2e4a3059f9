#pragma once

#include <string>
#include <vector>

#include "board/ContainerController.h"
#include "board/ellenorzosavcontroller.h"
#include "flow/GameController.h"
#include "menu/KnotMenuControl.h"
#include "support/GameRoom.h"

namespace flow_testing {

// Frames of 10 ms, so the send's 0.04 / 0.3 / 0.1 s steps land on whole frames.
constexpr float kDt = 0.01f;

// A small room (tests/flow/data/assets/scenes/Room.json) holding the controller, the menu, a check
// bar without a trigger and the stand-in players and sounds, with the three-piece toy "tiny" whose
// pieces fly straight to their places. Contacts with the check bar are made by hand, exactly as the
// bar's trigger would report them, so each test decides which piece stands in the bar.
class FlowRoom : public testing_support::GameRoom {
  public:
    explicit FlowRoom(std::uint32_t seed = 1);

    // Loads the room and runs until the toy's board has started. `firstStart` leaves no save file,
    // which turns the tutorial on.
    void open(const std::string& toy = "tiny", bool firstStart = true);
    // Leaves a save file, so the next scene start is a later start: the menu then keeps the store,
    // where a first start would clear it.
    void markLaterStart();

    GameController& controller() const { return *controller_; }
    KnotMenuControl& menu() const;
    ContainerController* board() const { return controller_->_container.get(); }
    ellenorzosavcontroller& bar() const;

    void step(int frames = 1) { test().step(frames, kDt); }
    void stepFor(float seconds);
    double now() { return engine().preciseTime(); }

    // What the bar's trigger does when ring piece `index` enters it: the board's id follows only
    // while the controller lets it, the bar lights either way. The controller picks the id up in its
    // next frame step.
    void pieceEntersBar(int index);
    // Puts the right piece in the bar, sends it and lets it land.
    void sendRightPiece();

    // Indices into the controller's audio_clips of everything its sound source played, oldest first.
    std::vector<int> clipsPlayed() const;

  private:
    GameController* controller_ = nullptr;
};

}  // namespace flow_testing
