#pragma once

#include <glm/glm.hpp>

namespace engine {

// A picture the 3D scene is drawn into instead of the window, with a depth buffer of its own, so that
// a pass after it (the edge smoothing) can read what was drawn. Its storage follows the size asked for.
class SceneTarget {
  public:
    SceneTarget() = default;
    ~SceneTarget();
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;

    // Makes it the framebuffer drawn into, `size` pixels large, its viewport the whole of it. False when
    // the driver cannot draw into such a picture (the caller then draws into the window).
    bool bind(glm::ivec2 size);

    unsigned colorTexture() const { return color_; }
    glm::ivec2 size() const { return size_; }
    // Lets the picture and its depth go; the next bind makes them again.
    void release();

  private:
    unsigned framebuffer_ = 0;
    unsigned color_ = 0;
    unsigned depth_ = 0;
    glm::ivec2 size_{0};
    bool complete_ = false;
};

}  // namespace engine
