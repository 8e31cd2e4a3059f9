#pragma once

#include <string>

#include "board/PuzzleFlow.h"

// What the toy menu tells the room's puzzle controller, and the few things it asks of it. The menu
// goes through these calls rather than the controller's fields, so every change of the attempt's
// state stays in the controller's own file; GameController implements it.
class PuzzleControl : public PuzzleFlow {
  public:
    // Whether the first-start hints show; told in the menu's creation step, before the controller's
    // own start step reads it.
    virtual void setTutorial(bool on) = 0;
    // While the menu is open over the room, sends are refused.
    virtual void setMenuOpen(bool open) = 0;
    // The toy in the room at the start, by model name: the one a restart rebuilds.
    virtual void toyLoaded(const std::string& name) = 0;
    // The toy in play is being replaced by `name`: its send and its finish presentation are dropped
    // and its clock stops; the new toy's clock starts at its first send.
    virtual void toyReplaced(const std::string& name) = 0;
    virtual void detailsButtonReset() = 0;  // close the details panel and hide its control
};
