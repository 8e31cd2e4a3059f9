#include "platform/backends/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "platform/backends/GlApi.h"

namespace engine {

namespace {

// Over a layer that holds the 3D scene, the window holds the UI alone: it needs no depth, and an alpha
// to leave the scene to be seen.
void setAttributes(int multisamples, bool sceneBelow) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, sceneBelow ? 0 : 24);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, sceneBelow ? 8 : 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, multisamples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, std::max(multisamples, 0));
}

// The asked size, shrunk to fit the display with a margin, keeping its shape.
glm::ivec2 fitted(glm::ivec2 size) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
        return size;
    }
    const float shrink = std::min({1.0f, 0.9f * static_cast<float>(usable.w) / static_cast<float>(size.x),
                                   0.9f * static_cast<float>(usable.h) / static_cast<float>(size.y)});
    return glm::max(glm::ivec2(glm::vec2(size) * shrink), glm::ivec2(1));
}

// SDL falls back to drivers that show nothing when it finds no display. A player would get a game
// running where nobody sees it, so those count only when asked for by name (tests, screenshots).
std::string displayProblem() {
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const bool shows = driver != "offscreen" && driver != "dummy";
    if (shows || SDL_GetHint(SDL_HINT_VIDEODRIVER)) {
        return {};
    }
    return "no display was found (SDL could only offer its " + driver + " driver, which shows nothing)";
}

#ifndef __EMSCRIPTEN__
// Mesa's llvmpipe and softpipe, and SwiftShader: what draws when there is no GPU.
bool drawsOnTheCpu() {
    using GetString = const unsigned char* (*)(unsigned);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* renderer = getString ? getString(GL_RENDERER) : nullptr;
    if (!renderer) {
        return false;
    }
    const std::string name(reinterpret_cast<const char*>(renderer));
    for (const char* software : {"llvmpipe", "softpipe", "SwiftShader"}) {
        if (name.find(software) != std::string::npos) {
            return true;
        }
    }
    return false;
}
#endif

struct Surface {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};

void destroySurface(const Surface& s) {
    if (s.context) {
        SDL_GL_DeleteContext(s.context);
    }
    if (s.window) {
        SDL_DestroyWindow(s.window);
    }
}

// A window with its context, made current; none when either cannot be made. Hidden until the game
// has settled on one, so that trying a second does not flash a window.
Surface createSurface(const WindowOptions& options, glm::ivec2 size, int multisamples) {
    setAttributes(multisamples, options.sceneBelow);
    const Uint32 flags =
        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    Surface s;
    s.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x,
                                size.y, flags);
    s.context = s.window ? SDL_GL_CreateContext(s.window) : nullptr;
    if (!s.context) {
        destroySurface(s);
        return {};
    }
    return s;
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::open(const WindowOptions& options, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    if (error = displayProblem(); !error.empty()) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    const glm::ivec2 size = options.pixels ? *options.pixels : fitted(options.size);
#ifdef __EMSCRIPTEN__
    // A page has one canvas and one context for it: WebGL smooths edges where it can and quietly does
    // not elsewhere, so the smooth surface is asked for at once and there is none to fall back from.
    Surface surface = createSurface(options, size, options.multisamples);
#else
    Surface surface = createSurface(options, size, 0);
#endif
    if (!surface.window) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // Edge smoothing where a GPU draws; on the CPU it would halve the frame rate. A driver that cannot
    // smooth keeps the plain surface.
#ifndef __EMSCRIPTEN__
    if (options.multisamples > 0 && !drawsOnTheCpu()) {
        if (Surface smooth = createSurface(options, size, options.multisamples); smooth.window) {
            destroySurface(surface);
            surface = smooth;
            SDL_GL_MakeCurrent(surface.window, surface.context);
        }
    }
#endif
    std::unique_ptr<SdlWindow> result(new SdlWindow(surface.window, surface.context));
    if (options.pixels) {
        result->matchPixels(*options.pixels);
    }
    SDL_ShowWindow(surface.window);
    if (!loadGl(error)) {
        return nullptr;
    }
    if (options.vsync && SDL_GL_SetSwapInterval(-1) != 0) {
        SDL_GL_SetSwapInterval(1);  // no adaptive sync: plain sync, or none where even that fails
    } else if (!options.vsync) {
        SDL_GL_SetSwapInterval(0);
    }
    return result;
}

SdlWindow::~SdlWindow() {
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Where the display has more pixels than points the window was made too big; sized in points again so
// that it draws in the asked pixels.
void SdlWindow::matchPixels(glm::ivec2 pixels) {
    const glm::ivec2 drawn = drawableSize();
    if (drawn == pixels || drawn.x <= 0 || drawn.y <= 0) {
        return;
    }
    const glm::vec2 pointsPerPixel = glm::vec2(pointSize()) / glm::vec2(drawn);
    const glm::ivec2 points =
        glm::max(glm::ivec2(glm::round(glm::vec2(pixels) * pointsPerPixel)), glm::ivec2(1));
    SDL_SetWindowSize(window_, points.x, points.y);
}

glm::ivec2 SdlWindow::drawableSize() const {
    glm::ivec2 size(0);
    SDL_GL_GetDrawableSize(window_, &size.x, &size.y);
    return size;
}

glm::ivec2 SdlWindow::pointSize() const {
    glm::ivec2 size(0);
    SDL_GetWindowSize(window_, &size.x, &size.y);
    return size;
}

void SdlWindow::setPointSize(glm::ivec2 points) {
    SDL_SetWindowSize(window_, points.x, points.y);
}

void SdlWindow::present() {
    SDL_GL_SwapWindow(window_);
}

}  // namespace engine
