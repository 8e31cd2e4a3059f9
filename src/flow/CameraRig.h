#pragma once

#include "platform/core/Ref.h"

namespace engine {
class VirtualCamera;
}

class GameController;

// The room's cameras and cover for the puzzle controller: the play view, the free-look view alone and
// its orbit under the player's fingers, on the controller's authored camera fields.
class CameraRig {
  public:
    explicit CameraRig(GameController& controller) : c_(controller) {}

    void playView();         // the play view, or the free look for a toy already finished (CameraClear)
    void freeLookOnly();     // the free-look view alone (OnlyFreeLookCamera)
    void orbit();            // one frame of the free look's orbit
    void setCover(bool in);  // the cover comes in (true) or goes

  private:
    // Stops the finish presentation and leaves `shown`, one of the controller's cameras, the only one on.
    void showOnly(const engine::Ref<engine::VirtualCamera>& shown);

    GameController& c_;
};
