/*
 * Runs the game's frame loop on an SDL window. A window is opened first; attach then builds the
 * renderer and the input on top of it, and until that has succeeded nothing here can draw or take
 * events. Each turn of run drains SDL's queue, steps the engine with the drawing as a callback
 * inside that step, and presents. The pixel and point sizes are refreshed in one place, resized,
 * and drawing and input mapping both rely on them.
 */
#include "platform/backends/GameWindow.h"

#include <SDL.h>

#include <algorithm>

#include "platform/audio/AudioOutput.h"
#include "platform/backends/FrameRenderer.h"
#include "platform/backends/KeyBindings.h"
#include "platform/backends/SceneLayer.h"
#include "platform/backends/SdlAudioSink.h"
#include "platform/backends/SdlInput.h"
#include "platform/backends/SdlPaths.h"
#include "platform/backends/SdlUrlOpener.h"
#include "platform/core/Engine.h"

namespace engine {

namespace {

// Takes a later reading minus an earlier one, since the ticks are unsigned. Both sides become
// doubles before dividing, or any span under a second would come out as 0.
double seconds(Uint64 ticks) {
    return static_cast<double>(ticks) / static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

std::unique_ptr<GameWindow> GameWindow::open(const WindowOptions& options, Log& log) {
    std::string error;
    std::unique_ptr<SdlWindow> window = SdlWindow::open(options, error);
    if (!window) {
        log.error("cannot open the game window: " + error);
        return nullptr;
    }
    // The constructor is private, so std::make_unique cannot reach it.
    return std::unique_ptr<GameWindow>(new GameWindow(std::move(window)));
}

GameWindow::GameWindow(std::unique_ptr<SdlWindow> window) : window_(std::move(window)) {}

// Defined here because the header only forward-declares the renderer, input and layer types, which
// unique_ptr must see whole to delete. Members go in reverse order, so the renderer frees its GL
// objects before the window goes.
GameWindow::~GameWindow() = default;

std::filesystem::path GameWindow::dataFolder() const {
    return sdlPrefPath();
}

bool GameWindow::attach(Engine& engine) {
    engine_ = &engine;
    std::string error;
    // The layer is handed over even when this fails, so another attach would need a new one.
    // Without a layer the scene is drawn in the window itself.
    renderer_ = FrameRenderer::create(engine, error, std::move(sceneLayer_));
    if (!renderer_) {
        engine.log().error("cannot draw in the window: " + error);
        return false;
    }
    input_ =
        std::make_unique<SdlInput>(engine, KeyBindings::load(engine, kKeyBindings, KeyBindings::isKeyName));
    // Comes last because it uses both the engine and the input set above.
    resized();
    return true;
}

void GameWindow::drawSceneInto(std::unique_ptr<SceneLayer> layer) {
    sceneLayer_ = std::move(layer);
}

std::unique_ptr<AudioSink> GameWindow::openAudioSink(Log& log) {
    return std::make_unique<SdlAudioSink>(log);
}

std::unique_ptr<UrlOpener> GameWindow::linkOpener() {
    return std::make_unique<SdlUrlOpener>();
}

void GameWindow::resized() {
    size_ = window_->drawableSize();
    points_ = window_->pointSize();
    engine_->input().setScreenSize(glm::vec2(size_));
    // 1600 pixels across 800 points give 2; a window reporting no width in points counts as 1,
    // which avoids dividing by zero.
    engine_->input().setPixelsPerPoint(points_.x > 0 ? float(size_.x) / float(points_.x) : 1.0f);
    input_->setViewSize(points_, size_);
}

void GameWindow::frameTook(double seconds) {
    const int rate = engine_->time().targetFrameRate;
    if (rate > 0) {
        resolution_.frameTook(seconds, 1.0 / rate);
    }
}

void GameWindow::setPointSize(glm::ivec2 points) {
    window_->setPointSize(points);
    resized();
}

void GameWindow::pollInput(bool toGame) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) {
            engine_->quit();
            continue;
        }
        if (event.type == SDL_WINDOWEVENT) {
            switch (event.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    resized();
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    minimised_ = true;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    minimised_ = false;
                    break;
                default:
                    break;
            }
        }
        // When false, events still leave the queue and quitting, resizing and minimising still
        // count; only the input misses them.
        if (toGame) {
            input_->handle(event);
        }
    }
}

void GameWindow::frame(float deltaTime) {
    engine_->service<AudioOutput>().beginFrame();
    pollInput(true);
    input_->beginFrame(deltaTime);
    engine_->frame(deltaTime, [this] {
        renderer_->draw(size_, sceneSize());
        drawn_ = true;
    });
    // Cleared before the picture is shown, so that a later capture draws again instead of reading
    // a buffer already handed over.
    drawn_ = false;
    window_->present();
}

void GameWindow::present() {
    renderer_->draw(size_, sceneSize());
    window_->present();
}

void GameWindow::run(std::optional<int> frames) {
    int ran = 0;
    Uint64 last = SDL_GetPerformanceCounter();
    Uint64 deadline = last;
    while (!engine_->quitRequested() && (!frames || ran < *frames)) {
        if (minimised_) {
            // Nothing to show: wait for the window to come back instead of spinning, and let the game
            // stand still meanwhile.
            SDL_WaitEventTimeout(nullptr, 100);
            pollInput(true);
            // Time spent minimised counts neither as frame time nor as lateness.
            last = deadline = SDL_GetPerformanceCounter();
            continue;
        }
        const int rate = engine_->time().targetFrameRate;
        const Uint64 start = SDL_GetPerformanceCounter();
        // The first frame has no predecessor to measure, so it is given one whole frame: 1/60 s at
        // a rate of 60.
        const double measured = ran == 0 && rate > 0 ? 1.0 / rate : seconds(start - last);
        last = start;
        frame(static_cast<float>(std::clamp(measured, 0.0, static_cast<double>(kLongestFrame))));
        ++ran;
        if (rate <= 0) {
            continue;
        }
        // Sleep until the next frame is due; the deadline moves by whole frames, so the rate holds on
        // average even though a sleep is only as fine as a millisecond.
        const Uint64 budget = SDL_GetPerformanceFrequency() / static_cast<Uint64>(rate);
        deadline += budget;
        const Uint64 now = SDL_GetPerformanceCounter();
        // With a budget of 16 ms and a deadline of 116, finishing at 110 sleeps 6 ms; at 120 it
        // goes straight on and keeps 116, so the next deadline of 132 wins back the 4 ms; at 140
        // the deadline restarts from there. Budgets are added rather than subtracted because the
        // ticks are unsigned.
        if (now + budget < deadline || now > deadline + budget) {
            deadline = now;  // far behind (or the clock jumped): start afresh rather than rush
        } else if (now < deadline) {
            SDL_Delay(static_cast<Uint32>(seconds(deadline - now) * 1000.0));
        }
    }
}

std::optional<Picture> GameWindow::capture() {
    if (!drawn_) {
        renderer_->draw(size_, sceneSize());
    }
    return renderer_->readFrame();
}

}  // namespace engine
