// The least a WebGL 2 page made with SDL can be: a window on the canvas, one clear colour a frame. The
// start benchmark loads it beside the game's page, so that the game's start is read against what SDL
// and the browser cost alone on the same machine in the same run.
#include <SDL.h>
#include <SDL_opengles2.h>
#include <emscripten.h>

namespace {

SDL_Window* window = nullptr;
bool shown = false;

void frame() {
    glClearColor(0.79f, 0.81f, 0.84f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    if (!shown) {
        shown = true;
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
