#pragma once

class GameController;

// The details panel's control for the puzzle controller: the bear icon while the panel is closed, the
// close icon while it is open, and the panel's timelines, on the controller's authored fields.
class DetailsPanel {
  public:
    explicit DetailsPanel(GameController& controller) : c_(controller) {}

    void toggle();        // open or close the panel (detailsButton)
    void reset();         // close it if open and hide the menu's details control (detailsButtonReset)
    void closeNow();      // close it if open (detailsButImmediately)
    bool isOpen() const;  // the panel's player played the opening timeline last
    void showClosed();    // the icons of a closed panel
    void startClosed();   // the state a scene starts in: the bear shows, the close icon does not

  private:
    GameController& c_;
};
