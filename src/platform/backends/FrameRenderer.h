#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Math.h"
#include "platform/encoding/Picture.h"

namespace engine {

class EdgeSmoothing;
class Camera;
class Engine;
class FontAtlas;
class GpuResources;
class QuadBatch;
class SceneDrawer;
class SceneLayer;
class SceneTarget;

// Draws one whole frame of the engine's scene into the current GL framebuffer: the camera's
// background, the 3D scene and the UI over it. Needs the window's GL context to be current. With
// detailed graphics (GraphicsSettings, asked each frame) on a window without multisampling, the scene
// is drawn into a picture of its own first and its edges are smoothed on the way to the window. A
// scene drawn in fewer pixels than the window's (SceneResolution) goes through that picture too, its
// edges smoothed at its own size with detailed graphics, and is enlarged onto the window. The UI is
// drawn after, at the window's own pixels. Given a layer of its own for the scene (SceneLayer), the
// scene is drawn there at its own size instead, smoothed with detailed graphics, and the window holds the
// UI alone over a transparent clear.
class FrameRenderer {
  public:
    static constexpr const char* kFont = "fonts/DejaVuSans.ttf";

    // Null, with the reason in `error`, when the interface's shaders do not build. The scene's and the
    // smoothing's are built at their first use (see SceneDrawer), so that a start builds only what its
    // first frame draws; one that will not build is logged and its part left out. A font that does not
    // load is logged; the game then runs without texts rather than not at all.
    static std::unique_ptr<FrameRenderer> create(Engine& engine, std::string& error,
                                                 std::unique_ptr<SceneLayer> layer = nullptr);
    ~FrameRenderer();

    // `sceneSize` is the scene's, `size` the window's, both in pixels.
    void draw(glm::ivec2 size, glm::ivec2 sceneSize);
    // The frame just drawn as the player sees it, read before it is shown (see readRenderTarget): with a
    // layer for the scene, the window's UI laid over the scene enlarged to the window's size.
    std::optional<Picture> readFrame();

  private:
    explicit FrameRenderer(Engine& engine, std::unique_ptr<SceneLayer> layer);
    // What the scene is drawn with: the layer's own when it has one, else the window's.
    GpuResources& sceneGpu() { return layerGpu_ ? *layerGpu_ : *gpu_; }
    QuadBatch& sceneQuads() { return layerQuads_ ? *layerQuads_ : *quads_; }
    // The scene in the layer, which is `sceneSize` large.
    void drawLayered(const Camera* camera, glm::ivec2 sceneSize, bool detailed);
    // The UI alone in the window (windowSize_ large), over a transparent clear. A window not drawn into keeps
    // showing the picture drawn last: when the UI has not changed since (most frames; the clock moves once a
    // second), it is left as it stands unless `always`.
    void drawLayeredUi(bool always);
    // Waits until the frame drawn before this one is done, so that at most one frame is in flight. A
    // swap that does not wait (an offscreen surface, a driver without sync) would otherwise let frames
    // queue without bound, each holding its commands and buffers.
    void waitForLastFrame();
    void clear(const Color& background) const;
    void drawScene(const Camera& camera, glm::ivec2 size, glm::ivec2 sceneSize, bool detailed);
    // The edge smoothing, built at its first use; null when it does not build (logged once).
    EdgeSmoothing* smoothing();
    // Draws the scene's picture over the whole window, enlarged.
    void show(unsigned texture, glm::ivec2 size);

    Engine& engine_;
    std::unique_ptr<SceneLayer> layer_;
    std::unique_ptr<GpuResources> gpu_;
    std::unique_ptr<QuadBatch> quads_;
    // Made in the layer's context, when there is a layer: GL objects belong to the context they were
    // made in. The scene's own (its shaders, its pictures, the smoothing) are made as it is drawn.
    std::unique_ptr<GpuResources> layerGpu_;
    std::unique_ptr<QuadBatch> layerQuads_;
    std::unique_ptr<SceneDrawer> scene_;
    std::unique_ptr<SceneTarget> target_;
    std::unique_ptr<SceneTarget> smoothed_;  // a smaller scene's picture, smoothed, before it is enlarged
    std::unique_ptr<EdgeSmoothing> smoothing_;
    bool smoothingFailed_ = false;
    bool multisampled_ = false;  // the window smooths its edges itself
    std::shared_ptr<const FontAtlas> font_;
    glm::ivec2 layerSize_{0};   // the layer's size at the last frame
    glm::ivec2 windowSize_{0};  // at the last frame drawn over a layer
    glm::ivec2 uiDrawnAt_{0};   // the window's size when the layered UI was last drawn; 0 to draw it afresh
    long frames_ = 0;
    void* lastFrame_ = nullptr;  // the GL fence put after the last frame's commands, until waited for
};

}  // namespace engine
