#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

namespace engine {

class Engine;
class FontAtlas;
class GpuResources;
class QuadBatch;
class SceneDrawer;

// Draws one whole frame of the engine's scene into the current GL framebuffer: the camera's
// background, the 3D scene and the UI over it. Needs the window's GL context to be current.
class FrameRenderer {
  public:
    static constexpr const char* kFont = "fonts/DejaVuSans.ttf";

    // Null, with the reason in `error`, when the shaders do not build. A font that does not load is
    // logged; the game then runs without texts rather than not at all.
    static std::unique_ptr<FrameRenderer> create(Engine& engine, std::string& error);
    ~FrameRenderer();

    void draw(glm::ivec2 size);

  private:
    explicit FrameRenderer(Engine& engine);
    // Waits until the frame drawn before this one is done, so that at most one frame is in flight. A
    // swap that does not wait (an offscreen surface, a driver without sync) would otherwise let frames
    // queue without bound, each holding its commands and buffers.
    void waitForLastFrame();

    Engine& engine_;
    std::unique_ptr<GpuResources> gpu_;
    std::unique_ptr<QuadBatch> quads_;
    std::unique_ptr<SceneDrawer> scene_;
    std::shared_ptr<const FontAtlas> font_;
    long frames_ = 0;
    void* lastFrame_ = nullptr;  // the GL fence put after the last frame's commands, until waited for
};

}  // namespace engine
