#pragma once

#include <optional>

#include "platform/encoding/Picture.h"

namespace engine {

// Whether a picture read back keeps the alpha drawn, or is made opaque as the player sees it.
enum class Alpha { opaque, kept };

// The picture in the render target being drawn, as it stands: the whole viewport of the window's back
// buffer, read before it is presented (once presented, its content is gone). Rows from the top down,
// like every Picture; the alpha opaque unless kept. nullopt when no frame is being drawn (no GL
// context, an empty viewport). Screenshots and the game's own screen capture both read the frame
// through here.
std::optional<Picture> readRenderTarget(Alpha alpha = Alpha::opaque);

// Returns once the GPU has drawn everything the current context was given so far. A browser queues the
// drawing and a software GPU draws a frame long after its calls have returned; reading a pixel back is
// the call it answers only once the drawing is done (WebGL's finish returns at once in Chromium).
void waitForDrawing();

}  // namespace engine
