#include "platform/backends/SceneCanvas.h"

#include <emscripten/html5.h>

#include "platform/backends/GlApi.h"
#include "platform/backends/RenderTarget.h"

namespace engine {

std::unique_ptr<SceneCanvas> SceneCanvas::create(std::string& error) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    // Opaque, with a depth buffer for the scenes drawn straight into it; the scene smooths its own
    // edges, and nothing reads the picture once it is shown.
    attributes.alpha = false;
    attributes.depth = true;
    attributes.stencil = false;
    attributes.antialias = false;
    attributes.preserveDrawingBuffer = false;
    // The scene uses WebGL 2 alone: the runtime would otherwise turn on every extension the browser
    // offers, a call to the GPU each, while the page waits for its first frame.
    attributes.enableExtensionsByDefault = false;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kSelector, &attributes);
    if (context <= 0) {
        error = "no WebGL 2 context on the page's " + std::string(kSelector) + " canvas (" +
                std::to_string(context) + ")";
        return nullptr;
    }
    return std::unique_ptr<SceneCanvas>(new SceneCanvas(static_cast<int>(context)));
}

SceneCanvas::~SceneCanvas() {
    emscripten_webgl_destroy_context(context_);
}

void SceneCanvas::enter(glm::ivec2 size) {
    window_ = static_cast<int>(emscripten_webgl_get_current_context());
    emscripten_webgl_make_context_current(context_);
    if (size != size_) {
        size_ = size;
        emscripten_set_canvas_element_size(kSelector, size.x, size.y);
    }
    gl().BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl().Viewport(0, 0, size_.x, size_.y);
}

void SceneCanvas::leave() {
    emscripten_webgl_make_context_current(window_);
}

void SceneCanvas::waitForDrawing() {
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE window = emscripten_webgl_get_current_context();
    emscripten_webgl_make_context_current(context_);
    engine::waitForDrawing();
    emscripten_webgl_make_context_current(window);
}

std::optional<Picture> SceneCanvas::read() {
    enter(size_);
    std::optional<Picture> picture = readRenderTarget();
    leave();
    return picture;
}

}  // namespace engine
