// The window backend's costs against what SDL and GL cost anyway:
//   start-up to the first frame on the screen, the game's against a bare SDL2 + GLES program;
//   a frame of the room with the elephant, against a frame that only clears the window.
// Both sides draw a window of the same size with Mesa, through SDL's offscreen driver unless
// SDL_VIDEODRIVER says otherwise.

#include <SDL.h>
#define GL_GLES_PROTOTYPES 0
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "BenchGame.h"
#include "platform/backends/GameWindow.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace {

constexpr glm::ivec2 kSize{960, 720};

engine::WindowOptions options() {
    engine::WindowOptions o;
    o.size = kSize;
    o.vsync = false;  // a frame is measured, not the display's refresh
    return o;
}

// The game as main() starts it, the window first.
struct Game {
    explicit Game(bool room) {
        engine::Log log;
        window = engine::GameWindow::open(options(), log);
        if (!window) {
            throw std::runtime_error("no window");
        }
        engine = benchEngine(TOYRING_BUILD_ASSETS, data.path());
        if (!engine::connect(*window, *engine)) {
            throw std::runtime_error("no drawing");
        }
        if (room) {
            engine->loadScene("Menu");
        }
    }
    ~Game() {
        engine->shutdown();
        engine.reset();
    }

    std::unique_ptr<engine::GameWindow> window;
    DataDir data;
    std::unique_ptr<engine::Engine> engine;
};

void glFinishNow() {
    reinterpret_cast<PFNGLFINISHPROC>(SDL_GL_GetProcAddress("glFinish"))();
}

void BM_StartUp_BareSdlGles(benchmark::State& state) {
    for (auto _ : state) {
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
        SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kSize.x,
                                              kSize.y, SDL_WINDOW_OPENGL);
        SDL_GLContext context = SDL_GL_CreateContext(window);
        if (!window || !context) {
            state.SkipWithError(SDL_GetError());
            break;
        }
        auto clearColor = reinterpret_cast<PFNGLCLEARCOLORPROC>(SDL_GL_GetProcAddress("glClearColor"));
        auto clear = reinterpret_cast<PFNGLCLEARPROC>(SDL_GL_GetProcAddress("glClear"));
        clearColor(0.8f, 0.9f, 1.0f, 1.0f);
        clear(GL_COLOR_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
        glFinishNow();
        state.PauseTiming();
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUp_BareSdlGles)->Unit(benchmark::kMillisecond);

// Window, engine, the room scene with its toy, the sound device, and the first frame shown.
void BM_StartUp_Game(benchmark::State& state) {
    for (auto _ : state) {
        auto game = std::make_unique<Game>(true);
        game->window->frame(1.0f / 60.0f);
        glFinishNow();
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUp_Game)->Unit(benchmark::kMillisecond);

void frames(benchmark::State& state, bool room) {
    Game game(room);
    for (int i = 0; i < 30; ++i) {
        game.window->frame(1.0f / 60.0f);  // past the start-up and the first uploads
    }
    glFinishNow();
    for (auto _ : state) {
        game.window->frame(1.0f / 60.0f);
        glFinishNow();
    }
}

// The same frame loop with nothing in the scene: what is left is the clear and the swap.
void BM_Frame_ClearOnly(benchmark::State& state) {
    frames(state, false);
}
BENCHMARK(BM_Frame_ClearOnly)->Unit(benchmark::kMillisecond);

void BM_Frame_RoomWithElephant(benchmark::State& state) {
    frames(state, true);
}
BENCHMARK(BM_Frame_RoomWithElephant)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
