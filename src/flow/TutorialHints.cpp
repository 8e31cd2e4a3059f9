#include "flow/TutorialHints.h"

#include "board/ellenorzosavcontroller.h"
#include "flow/GameController.h"
#include "platform/core/Object.h"

void TutorialHints::follow(int turn) {
    if (turn > c_.maxTurn) {
        return;
    }
    // The board's id keeps the last piece the bar saw after it has left: only a piece standing in the
    // bar can be sent, so only then is sending the hint.
    const bool barHoldsPiece = c_.ellsav && c_.ellsav->savbe;
    const bool rightPieceInBar = barHoldsPiece && c_.actualid == turn;
    engine::setActive(c_.TutorialRotate, !rightPieceInBar);
    engine::setActive(c_.TutorialSwipe, rightPieceInBar);
}
