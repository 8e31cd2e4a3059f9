#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "platform/encoding/Picture.h"

namespace engine {

// A surface of its own for the 3D scene, under the window's and as large on the screen, drawn in fewer
// pixels and enlarged by whatever shows the two (a browser composing its page). The window above is
// then transparent where the interface leaves the scene to be seen, and keeps every pixel for the
// interface; enlarging the scene costs its drawing nothing. The layer has a GL context of its own: what
// is drawn into it is made while it is current.
class SceneLayer {
  public:
    virtual ~SceneLayer() = default;

    // Makes the layer's context current, its picture `size` pixels large and its framebuffer bound.
    virtual void enter(glm::ivec2 size) = 0;
    // Makes the window's context current again.
    virtual void leave() = 0;
    // The layer's picture as last drawn, read between its drawing and its showing.
    virtual std::optional<Picture> read() = 0;
};

}  // namespace engine
