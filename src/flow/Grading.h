#pragma once

#include <string>

class GameController;

// The best-time and grading steps of a finish, the labels that show a toy's grade limits and best
// time, and the grading panel's lead-out, all on the puzzle controller's authored fields.
class Grading {
  public:
    static constexpr float kParkedHeight = 1000.0f;  // local height of the grading panel when out of view

    explicit Grading(GameController& controller) : c_(controller) {}

    void bestTime();      // the best-time step of a finish (TimeTable)
    void grade();         // the grading step of a finish (osztalyzas)
    void leadOutPanel();  // one frame of the grading panel parking out of view
    void showLimits(float bronze, float silver, float gold);  // the star labels: the grade limits in seconds
    void showStoredBest(const std::string& bestTime);  // the stored best time as the board's start shows it

  private:
    GameController& c_;
};
