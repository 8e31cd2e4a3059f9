#include "platform/backends/WebBackend.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <string>

#include "platform/audio/AudioSink.h"
#include "platform/core/Engine.h"
#include "platform/storage/Files.h"
#include "platform/system/UrlOpener.h"

// A new tab, cut off from the game's page (no opener).
EM_JS(void, toyring_open_tab, (const char* url),
      { window.open(UTF8ToString(url), "_blank", "noopener,noreferrer"); });

namespace engine {

namespace {

// A new tab, cut off from the game's page (no opener), for addresses the game has already checked.
class BrowserTabOpener : public UrlOpener {
  public:
    // Cut off from its opener, the tab is never handed back, so a blocked pop-up cannot be told from an
    // opened one: the browser shows its own notice then.
    bool open(const std::string& url) override {
        toyring_open_tab(url.c_str());
        return true;
    }
};

}  // namespace

std::unique_ptr<WebBackend> WebBackend::open(Log& log) {
    WindowOptions options;
    options.title = "toyring";
    options.multisamples = 4;
    options.vsync = true;  // frames on the browser's animation frame, which follows the display
    std::unique_ptr<GameWindow> window = GameWindow::open(options, log);
    if (!window) {
        return nullptr;
    }
    return std::unique_ptr<WebBackend>(new WebBackend(std::move(window)));
}

bool WebBackend::attach(Engine& engine) {
    engine_ = &engine;
    if (!window_->attach(engine)) {
        return false;
    }
    followPage();
    return true;
}

std::unique_ptr<AudioSink> WebBackend::openAudioSink(Log& log) {
    return window_->openAudioSink(log);
}

std::unique_ptr<UrlOpener> WebBackend::linkOpener() {
    return std::make_unique<BrowserTabOpener>();
}

void WebBackend::run(std::optional<int> frames) {
    framesLeft_ = frames;
    emscripten_set_main_loop_arg(&WebBackend::tick, this, 0, false);
}

void WebBackend::tick(void* self) {
    static_cast<WebBackend*>(self)->step();
}

void WebBackend::step() {
    followPage();
    const double now = emscripten_get_now();
    const double measured = first_ ? 1.0 / 60.0 : (now - lastFrameAt_) / 1000.0;
    lastFrameAt_ = now;
    window_->frame(
        static_cast<float>(std::clamp(measured, 0.0, static_cast<double>(GameWindow::kLongestFrame))));
    keepFiles();
    if (first_) {
        first_ = false;
        EM_ASM({
            if (Module.onFirstFrame)
                Module.onFirstFrame();
        });
    }
    if (framesLeft_) {
        --*framesLeft_;
    }
    if (engine_->quitRequested() || (framesLeft_ && *framesLeft_ <= 0)) {
        emscripten_cancel_main_loop();
        EM_ASM({
            if (Module.onQuit)
                Module.onQuit();
        });
    }
}

// The canvas fills the page, which turns and resizes with the phone: the window follows it in CSS
// pixels, and SDL draws it in device pixels.
void WebBackend::followPage() {
    double width = 0.0;
    double height = 0.0;
    if (emscripten_get_element_css_size("#canvas", &width, &height) != EMSCRIPTEN_RESULT_SUCCESS) {
        return;
    }
    const glm::ivec2 points =
        glm::max(glm::ivec2(static_cast<int>(width), static_cast<int>(height)), glm::ivec2(1));
    if (points != pagePoints_) {
        pagePoints_ = points;
        window_->setPointSize(points);
    }
}

// The files are replaced whole in the page's memory; the browser's storage gets each change the frame
// it is made, in one transaction that lands whole or not at all.
void WebBackend::keepFiles() {
    const std::uint64_t writes = engine_->files().replacedFiles();
    if (writes == keptWrites_) {
        return;
    }
    keptWrites_ = writes;
    EM_ASM({ Module.keepFiles(); });
}

}  // namespace engine
