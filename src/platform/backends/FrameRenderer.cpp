#include "platform/backends/FrameRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/backends/EdgeSmoothing.h"
#include "platform/backends/FontAtlas.h"
#include "platform/backends/GlApi.h"
#include "platform/backends/GpuResources.h"
#include "platform/backends/QuadBatch.h"
#include "platform/backends/RenderTarget.h"
#include "platform/backends/SceneDrawer.h"
#include "platform/backends/SceneLayer.h"
#include "platform/backends/SceneTarget.h"
#include "platform/backends/UiDrawer.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/GraphicsSettings.h"
#include "platform/storage/Files.h"
#include "platform/storage/Resources.h"

namespace engine {

namespace {

// How often the GPU copies of freed meshes and pictures are let go: often enough that switching toys
// does not pile them up, seldom enough to cost nothing.
constexpr long kCollectEvery = 300;
// Long enough for any frame; a fence that never signals (a lost context) must not hang the game.
constexpr GLuint64 kFrameWaitNanoseconds = 1'000'000'000;

// The font is no authored asset: the build copies the system's into its own assets. A game run on
// another assets folder (the source folder, as authors do) takes the build's copy when that folder has
// none, so its texts still show.
std::shared_ptr<const FontAtlas> loadFont(Engine& engine) {
    const std::optional<std::filesystem::path> authored =
        engine.resources().resolveAsset(FrameRenderer::kFont);
    if (authored && engine.files().exists(*authored)) {
        return engine.loadAsset<FontAtlas>(FrameRenderer::kFont);
    }
    return FontAtlas::loadFile(engine, TOYRING_BUILD_FONT, FrameRenderer::kFont);
}

}  // namespace

FrameRenderer::FrameRenderer(Engine& engine, std::unique_ptr<SceneLayer> layer)
    : engine_(engine), layer_(std::move(layer)) {}

FrameRenderer::~FrameRenderer() {
    if (lastFrame_) {
        gl().DeleteSync(static_cast<GLsync>(lastFrame_));
    }
    if (layer_) {
        layer_->enter(layerSize_);
        scene_.reset();
        smoothing_.reset();
        target_.reset();
        smoothed_.reset();
        layerQuads_.reset();
        layerGpu_.reset();
        layer_->leave();
    }
}

std::unique_ptr<FrameRenderer> FrameRenderer::create(Engine& engine, std::string& error,
                                                     std::unique_ptr<SceneLayer> layer) {
    std::unique_ptr<FrameRenderer> renderer(new FrameRenderer(engine, std::move(layer)));
    renderer->gpu_ = std::make_unique<GpuResources>();
    renderer->quads_ = QuadBatch::create(error);
    if (!renderer->quads_) {
        return nullptr;
    }
    if (renderer->layer_) {
        renderer->layer_->enter(renderer->layerSize_);
        renderer->layerGpu_ = std::make_unique<GpuResources>();
        renderer->layerQuads_ = QuadBatch::create(error);
        renderer->layer_->leave();
        if (!renderer->layerQuads_) {
            return nullptr;
        }
    }
    renderer->scene_ = std::make_unique<SceneDrawer>();
    renderer->target_ = std::make_unique<SceneTarget>();
    renderer->smoothed_ = std::make_unique<SceneTarget>();
    GLint samples = 0;
    gl().BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl().GetIntegerv(GL_SAMPLES, &samples);
    renderer->multisampled_ = samples > 1;
    renderer->font_ = loadFont(engine);
    if (!renderer->font_) {
        engine.log().error(std::string("no font at ") + kFont +
                           " under the assets nor in the build: " + "texts are not drawn");
    }
    return renderer;
}

void FrameRenderer::draw(glm::ivec2 size, glm::ivec2 sceneSize) {
    if (size.x <= 0 || size.y <= 0 || sceneSize.x <= 0 || sceneSize.y <= 0) {
        return;
    }
    const Camera* camera = engine_.find<Camera>();
    const bool showsScene = camera && camera->enabled();
    const bool detailed = engine_.service<GraphicsSettings>().detailed();
    if (layer_) {
        drawLayered(showsScene ? camera : nullptr, sceneSize, detailed);
        windowSize_ = size;
        drawLayeredUi(false);
    } else {
        if (showsScene) {
            drawScene(*camera, size, sceneSize, detailed);
        } else {
            gl().BindFramebuffer(GL_FRAMEBUFFER, 0);
            gl().Viewport(0, 0, size.x, size.y);
            clear(Color(0, 0, 0, 1));
        }
        UiDrawer::draw(engine_, size, *gpu_, *quads_, font_);
    }
    if (++frames_ % kCollectEvery == 0) {
        // A picture let go may lend its name to a new one: the UI kept from before is drawn afresh.
        uiDrawnAt_ = glm::ivec2(0);
        gpu_->collect();
        if (layer_) {
            layer_->enter(layerSize_);
            layerGpu_->collect();
            layer_->leave();
        }
    }
#ifndef __EMSCRIPTEN__
    // A browser paces the frames itself, and WebGL lets no page wait on the GPU.
    waitForLastFrame();
    lastFrame_ = gl().FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
#endif
}

std::optional<Picture> FrameRenderer::readFrame() {
    if (!layer_) {
        return readRenderTarget();
    }
    drawLayeredUi(true);  // a kept UI is no longer in the window's buffer
    std::optional<Picture> ui = readRenderTarget(Alpha::kept);
    const std::optional<Picture> scene = layer_->read();
    if (!ui || !scene) {
        return ui;
    }
    return composedOver(*scene, *ui);
}

void FrameRenderer::drawLayered(const Camera* camera, glm::ivec2 sceneSize, bool detailed) {
    layerSize_ = sceneSize;
    layer_->enter(sceneSize);
    if (camera) {
        // The layer is as large as the scene: the scene is drawn at its own size, and smoothed into it.
        drawScene(*camera, sceneSize, sceneSize, detailed);
    } else {
        clear(Color(0, 0, 0, 1));
    }
    layer_->leave();
}

void FrameRenderer::drawLayeredUi(bool always) {
    const glm::ivec2 size = windowSize_;
    UiDrawer::gather(engine_, *gpu_, *quads_, font_);
    if (!always && size == uiDrawnAt_ && quads_->sameAsLastFlush()) {
        quads_->discard();
        return;
    }
    uiDrawnAt_ = size;
    gl().BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl().Viewport(0, 0, size.x, size.y);
    gl().ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl().ClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    gl().Clear(GL_COLOR_BUFFER_BIT);
    UiDrawer::flush(size, *quads_);
}

void FrameRenderer::clear(const Color& background) const {
    gl().ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl().DepthMask(GL_TRUE);
    gl().ClearColor(background.x, background.y, background.z, 1.0f);
    gl().ClearDepthf(1.0f);
    gl().Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Ends with the window's framebuffer bound and its whole viewport set, which the UI and a capture use.
void FrameRenderer::drawScene(const Camera& camera, glm::ivec2 size, glm::ivec2 sceneSize, bool detailed) {
    const bool reduced = sceneSize != size;
    const bool smooth = detailed && (reduced || !multisampled_) && smoothing();
    // A picture the frame does not draw into lets its storage go: after a switch to simple graphics
    // the scene's would hold megabytes for nothing.
    if (!reduced && !smooth) {
        target_->release();
    }
    if (!reduced || !smooth) {
        smoothed_->release();
    }
    const bool ownPicture = (reduced || smooth) && target_->bind(sceneSize);
    if (!ownPicture) {
        sceneSize = size;
        gl().BindFramebuffer(GL_FRAMEBUFFER, 0);
        gl().Viewport(0, 0, size.x, size.y);
    }
    clear(camera.backgroundColor);
    scene_->draw(engine_, camera, sceneSize, detailed, sceneGpu(), sceneQuads(), font_);
    if (!ownPicture) {
        return;
    }
    // A smaller picture is smoothed at its own size, where its stairs are, and enlarged after; the
    // window's multisampling would not reach it.
    unsigned shown = target_->colorTexture();
    if (smooth && reduced && smoothed_->bind(sceneSize)) {
        smoothing_->draw(shown, sceneSize);
        shown = smoothed_->colorTexture();
    }
    gl().BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl().Viewport(0, 0, size.x, size.y);
    if (smooth && !reduced) {
        smoothing_->draw(shown, sceneSize);
    } else {
        show(shown, size);
    }
}

EdgeSmoothing* FrameRenderer::smoothing() {
    if (!smoothing_ && !smoothingFailed_) {
        std::string error;
        smoothing_ = EdgeSmoothing::create(error);
        if (!smoothing_) {
            smoothingFailed_ = true;
            engine_.log().error("the scene's edges are drawn unsmoothed: " + error);
        }
    }
    return smoothing_.get();
}

void FrameRenderer::show(unsigned texture, glm::ivec2 size) {
    const glm::vec2 s(size);
    const Color white(1.0f);
    gl().Disable(GL_BLEND);
    gl().Disable(GL_DEPTH_TEST);
    gl().Disable(GL_CULL_FACE);
    // No sampler: the picture's own filtering, linear, as it has no smaller copies to choose from.
    sceneQuads().add(texture, 0,
                     {QuadBatch::Vertex{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f}, white},
                      QuadBatch::Vertex{{s.x, 0.0f, 0.0f}, {1.0f, 0.0f}, white},
                      QuadBatch::Vertex{{s.x, s.y, 0.0f}, {1.0f, 1.0f}, white},
                      QuadBatch::Vertex{{0.0f, s.y, 0.0f}, {0.0f, 1.0f}, white}});
    sceneQuads().flush(glm::ortho(0.0f, s.x, 0.0f, s.y, -1.0f, 1.0f));
}

void FrameRenderer::waitForLastFrame() {
    if (!lastFrame_) {
        return;
    }
    const auto fence = static_cast<GLsync>(lastFrame_);
    gl().ClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, kFrameWaitNanoseconds);
    gl().DeleteSync(fence);
    lastFrame_ = nullptr;
}

}  // namespace engine
