/*
 * Shows one of two hints by comparing actualid with the turn; past maxTurn both stay as they are.
 */
#include "flow/TutorialHints.h"

#include "flow/GameController.h"
#include "platform/core/Object.h"

void TutorialHints::follow(int turn) {
    if (turn > c_.maxTurn) {
        return;
    }
    const bool rightPieceInBar = c_.actualid == turn;
    engine::setActive(c_.TutorialRotate, !rightPieceInBar);
    engine::setActive(c_.TutorialSwipe, rightPieceInBar);
}
