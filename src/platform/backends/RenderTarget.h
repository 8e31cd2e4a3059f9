#pragma once

#include <optional>

#include "platform/encoding/Picture.h"

namespace engine {

// The picture in the render target being drawn, as it stands: the whole viewport of the window's back
// buffer, read before it is presented (once presented, its content is gone). Rows from the top down,
// like every Picture; the alpha is opaque. nullopt when no frame is being drawn (no GL context, an
// empty viewport). Screenshots and the game's own screen capture both read the frame through here.
std::optional<Picture> readRenderTarget();

}  // namespace engine
