#pragma once

#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/StagedLoad.h"

// What the puzzle controller asks of the toy menu. The flow owns this so that it never reaches up
// into the menu that drives it; the menu (KnotMenuControl) implements it.
class ToyMenu : public engine::Component {
  public:
    // The kind that implements it in a room, as scene fields and their errors name it.
    static constexpr const char* kKind = "KnotMenuControl";

    virtual void SimpleLoadJatek(const std::string& name) = 0;  // replace the toy by a fresh copy of `name`
    // A fresh copy of the toy `name` built and checked apart from the room, to be placed once what it
    // replaces is gone; nullopt, logged, when its model is missing or refused.
    virtual std::optional<engine::StagedLoad> prepareToy(const std::string& name) = 0;
    virtual void allowToyLoads() = 0;       // a board has started: loads may go on
    virtual void hideDetailsControl() = 0;  // the menu's details control goes away
};
