#pragma once

class KnotMenuControl;

// The toy menu's start-up: a first start of the app told from a later one, the start animation that
// greets a returning player, the menu closed over the room with the last toy and language, and the
// save loaded or seeded, on the menu's authored fields.
class MenuStartUp {
  public:
    explicit MenuStartUp(KnotMenuControl& menu) : m_(menu) {}

    void awake();                       // before any start step of the room
    void start();                       // the menu's start step
    void prepareSave(bool laterStart);  // Initalization

  private:
    void prepareStartAnimation();
    // Set-up faults a field table cannot see: components the referenced objects must carry.
    void reportSetUpProblems();

    KnotMenuControl& m_;
};
