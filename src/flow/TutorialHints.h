#pragma once

class GameController;

// The first-start hints for the puzzle controller: turn the ring while the right piece is not in the
// check bar, swipe it in once it is.
class TutorialHints {
  public:
    explicit TutorialHints(GameController& controller) : c_(controller) {}

    void follow(int turn);  // show the hint that fits the piece in the check bar for `turn`

  private:
    GameController& c_;
};
