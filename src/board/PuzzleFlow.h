#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class ContainerController;
namespace engine {
class Object;
}

// What a board tells the room's puzzle controller, and the one thing it asks of it. The board owns
// this so that it never reaches up into the flow that drives it; the puzzle controller
// (GameController) implements it.
class PuzzleFlow : public engine::Component {
  public:
    // The kind that implements it in a room, as scene fields and their errors name it.
    static constexpr const char* kKind = "GameController";

    // --- a board's start, in the order the board calls them -----------------------------------
    virtual void boardStarted(ContainerController& board) = 0;  // this board is the one in play
    // The grade limits in seconds, for the star labels.
    virtual void showGradeLimits(float bronze, float silver, float gold) = 0;
    // The toy's stored best time as the board shows it (see TimeText::bestTimeForm).
    virtual void showBestTime(const std::string& bestTime) = 0;
    virtual void focusOn(
        const engine::Ref<engine::Object>& focus) = 0;  // the toy's focus point, may be empty
    virtual void setLastTurn(int lastTurn) = 0;         // index of the last piece
    // A toy authored assembled has no puzzle; the menu may load the next toy at once.
    virtual void allowToyLoads() = 0;

    // --- the attempt ---------------------------------------------------------------------------
    // Whether a piece passing the check bar may change the board's choice; off while a send runs.
    virtual bool pieceChoiceOpen() const = 0;
    virtual void startClock() = 0;  // the attempt's first send

    // The controller's authored operations that the board reports through.
    virtual void ujkor() = 0;
    virtual void CameraClear() = 0;
    virtual void OnlyFreeLookCamera() = 0;
    virtual void TurnisDone(int turn) = 0;
    virtual void AnimationIsDone(int turn) = 0;
    virtual void Fault() = 0;
};
