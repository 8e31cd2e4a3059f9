// The least a WebGL 2 page made with SDL can be: a window on the canvas, kept at the page's size in
// device pixels as the game's is, and one clear colour a frame. The start and frame benchmarks load it
// beside the game's page, so that the game is read against what SDL and the browser cost alone on the
// same machine in the same run.
#include <SDL.h>
#include <SDL_opengles2.h>
#include <emscripten.h>
#include <emscripten/html5.h>

namespace {

SDL_Window* window = nullptr;
bool shown = false;

void followPage() {
    double width = 0.0;
    double height = 0.0;
    if (emscripten_get_element_css_size("#canvas", &width, &height) != EMSCRIPTEN_RESULT_SUCCESS) {
        return;
    }
    int shownWidth = 0;
    int shownHeight = 0;
    SDL_GetWindowSize(window, &shownWidth, &shownHeight);
    if (static_cast<int>(width) != shownWidth || static_cast<int>(height) != shownHeight) {
        SDL_SetWindowSize(window, static_cast<int>(width), static_cast<int>(height));
    }
}

void frame() {
    followPage();
    int pixelsWide = 0;
    int pixelsHigh = 0;
    SDL_GL_GetDrawableSize(window, &pixelsWide, &pixelsHigh);
    glViewport(0, 0, pixelsWide, pixelsHigh);
    glClearColor(0.79f, 0.81f, 0.84f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    if (!shown) {
        shown = true;
        // Counted once the GPU has drawn it, as the game's first frame is (WebBackend).
        unsigned char pixel[4];
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        EM_ASM({
            if (Module.onFirstFrame)
                Module.onFirstFrame();
        });
    }
}

}  // namespace

int main() {
    SDL_Init(SDL_INIT_VIDEO);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    window = SDL_CreateWindow("bare", 0, 0, 800, 450, SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_GL_CreateContext(window);
    emscripten_set_main_loop(frame, 0, false);
    return 0;
}
