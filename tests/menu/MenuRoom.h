#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "flow/GameController.h"
#include "menu/DefaultButtonScript.h"
#include "menu/KnotMenuControl.h"
#include "support/GameRoom.h"

namespace menu_testing {

// The game's assets with a small room of its own (fixtures/Room.json as scenes/Room.json): the menu
// with its real timelines, gradients and pictures, the data manager with a catalogue of its own
// (fixtures/FishingKnots.json: twelve three-piece toys, two five-piece, one seven- and one ten-piece),
// a puzzle controller and a check bar. Toys "elephant", "giraffe", "zebra" and "lion" have models,
// small three-piece boards; the others exist only in the catalogue. Toy pictures are "wide" (4 × 2)
// and "tall" (2 × 6).
class FixtureAssets {
  public:
    FixtureAssets();
    const std::filesystem::path& path() const { return dir_.path(); }
    // Replaces or adds a file under the assets root.
    void write(const std::string& relative, const std::string& text) const;

  private:
    testing_support::TempDir dir_;
};

class MenuRoom : private FixtureAssets, public testing_support::GameRoom {
  public:
    MenuRoom();

    // Loads the room and runs until the first toy's board has started: frame 1 is the scene start
    // (the menu loads the toy and builds the category list), frame 2 the board's start. A later start
    // is one with a save file, as left by an earlier run.
    void open();
    // The app starts again on the same data folder, and the room is opened.
    void restart();
    // Opens the menu as its button does and lets it come in, so that its buttons can be tapped.
    void openMenu();

    FixtureAssets& assets() { return *this; }
    KnotMenuControl& menu() const { return *menu_; }
    GameController& controller() const { return *controller_; }

    void step(int frames = 1) { test().step(frames); }
    void stepFor(float seconds);

    // The objects in the list container that stay, in order, by name.
    std::vector<std::string> listNames() const;
    engine::Object& listButton(const std::string& name) const;
    DefaultButtonScript& listScript(const std::string& name) const;
    // Taps a button as a finger would; fails the test when it cannot be tapped.
    void press(engine::Object& button);
    void press(const std::string& path);

    static constexpr const char* kListPath = "MenuCanvas/MenuPanel/ListView/KnotsContainer";

  private:
    KnotMenuControl* menu_ = nullptr;
    GameController* controller_ = nullptr;
};

}  // namespace menu_testing
