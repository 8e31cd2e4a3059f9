#include "platform/backends/WebBackend.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <string>
#include <system_error>
#include <utility>

#include "platform/audio/AudioSink.h"
#include "platform/backends/RenderTarget.h"
#include "platform/backends/SceneCanvas.h"
#include "platform/core/Engine.h"
#include "platform/encoding/Utf.h"
#include "platform/storage/Files.h"
#include "platform/system/PlayerFiles.h"
#include "platform/system/UrlOpener.h"
#include "platform/system/Vibrator.h"

// A new tab, cut off from the game's page (no opener).
EM_JS(void, toyring_open_tab, (const char* url),
      { window.open(UTF8ToString(url), "_blank", "noopener,noreferrer"); });
// The page's script (web/page.js) downloads a file of the page's memory, and opens the file chooser.
EM_JS(int, toyring_offer_download, (const char* path, const char* name),
      { return Module.offerDownload(UTF8ToString(path), UTF8ToString(name)) ? 1 : 0; });
// Browsers without the vibration API (desktop Safari, iOS) have no navigator.vibrate at all.
EM_JS(int, toyring_can_vibrate, (), { return typeof navigator.vibrate == "function" ? 1 : 0; });
EM_JS(void, toyring_vibrate, (int milliseconds), { navigator.vibrate(milliseconds); });
EM_JS(void, toyring_tell_scene_size, (int width, int height), { Module.sceneSize = [ width, height ]; });
EM_JS(void, toyring_choose_file, (const char* keptAt, int largest),
      { Module.chooseFile(UTF8ToString(keptAt), largest); });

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

class BrowserVibrator : public Vibrator {
  public:
    void vibrate(int milliseconds) override { toyring_vibrate(milliseconds); }
};

// Where the page's script puts the bytes of the file the player chose: one fixed name in the page's
// memory, outside the stored data folder. The chosen file's own name is only ever shown.
constexpr const char* kChosenFile = "/tmp/toyring-chosen-file";
// Far more than any progress the game writes; the page does not read a larger file at all.
constexpr int kLargestChosenFile = 1024 * 1024;

// How the page's script took the chosen file, as it tells toyring_file_chosen.
enum Taken { kRead = 0, kTooLarge = 1, kUnreadable = 2 };

// The question open to the player and the page's reply to it. The page replies between frames; the
// next frame hands the reply to the game.
struct OpenQuestion {
    PlayerFiles::Answer answer;
    std::optional<std::pair<std::string, int>> reply;  // the chosen file's name, and how it was taken
};
OpenQuestion question;

class BrowserFiles : public PlayerFiles {
  public:
    explicit BrowserFiles(Log& log) : log_(log) {}

    bool offer(const std::filesystem::path& file, const std::string& name) override {
        if (toyring_offer_download(file.c_str(), name.c_str()) == 0) {
            log_.error("the browser could not offer " + file.string() +
                       " as a download; its console says why");
            return false;
        }
        return true;
    }
    void ask(Answer answer) override {
        question = {std::move(answer), std::nullopt};
        toyring_choose_file(kChosenFile, kLargestChosenFile);
    }

  private:
    Log& log_;
};

}  // namespace

}  // namespace engine

// The page's script, once the player has chosen a file for the open question.
extern "C" EMSCRIPTEN_KEEPALIVE void toyring_file_chosen(const char* name, int taken) {
    if (engine::question.answer) {
        engine::question.reply = {{name, taken}};
    }
}

namespace engine {

std::unique_ptr<WebBackend> WebBackend::open(Log& log) {
    WindowOptions options;
    options.title = "toyring";
    // The scene smooths its own edges at its own resolution (FrameRenderer), which is less than the
    // canvas's on a phone: samples of the canvas would be paid for the interface alone.
    options.multisamples = 0;
    options.vsync = true;  // frames on the browser's animation frame, which follows the display
    // The scene has a canvas of its own under the game's, which the browser enlarges for free; where it
    // cannot have one, the scene is enlarged onto the game's canvas in WebGL.
    std::string error;
    std::unique_ptr<SceneCanvas> sceneCanvas = SceneCanvas::create(error);
    if (!sceneCanvas) {
        log.warning("the scene is drawn onto the game's canvas: " + error);
    }
    options.sceneBelow = sceneCanvas != nullptr;
    std::unique_ptr<GameWindow> window = GameWindow::open(options, log);
    if (!window) {
        return nullptr;
    }
    SceneCanvas* scene = sceneCanvas.get();
    if (sceneCanvas) {
        window->drawSceneInto(std::move(sceneCanvas));
    }
    return std::unique_ptr<WebBackend>(new WebBackend(std::move(window), scene));
}

bool WebBackend::attach(Engine& engine) {
    engine_ = &engine;
    if (!window_->attach(engine)) {
        return false;
    }
    window_->adaptSceneResolution();
    followPage();
    return true;
}

std::unique_ptr<AudioSink> WebBackend::openAudioSink(Log& log) {
    return window_->openAudioSink(log);
}

std::unique_ptr<UrlOpener> WebBackend::linkOpener() {
    return std::make_unique<BrowserTabOpener>();
}

std::unique_ptr<Vibrator> WebBackend::vibrator() {
    if (toyring_can_vibrate() == 0) {
        return nullptr;
    }
    return std::make_unique<BrowserVibrator>();
}

std::unique_ptr<PlayerFiles> WebBackend::playerFiles() {
    return std::make_unique<BrowserFiles>(engine_->log());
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
    handOverChosenFile();
    const double now = emscripten_get_now();
    const double measured = first_ ? 1.0 / 60.0 : (now - lastFrameAt_) / 1000.0;
    lastFrameAt_ = now;
    if (!first_) {
        window_->frameTook(measured);
    }
    tellSceneSize();
    window_->frame(
        static_cast<float>(std::clamp(measured, 0.0, static_cast<double>(GameWindow::kLongestFrame))));
    keepFiles();
    if (first_) {
        first_ = false;
        waitForFirstFrame();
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

// The page (and its benchmark) learns of the first frame once the GPU has drawn it, scene and
// interface, rather than once its calls are queued: a software GPU draws the first frame long after,
// building the code for each way of drawing as it first meets it.
void WebBackend::waitForFirstFrame() {
    waitForDrawing();
    if (sceneCanvas_) {
        sceneCanvas_->waitForDrawing();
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

// The page's benchmark and tests read what the scene is drawn in.
void WebBackend::tellSceneSize() {
    const glm::ivec2 size = window_->sceneSize();
    if (size == toldSceneSize_) {
        return;
    }
    toldSceneSize_ = size;
    toyring_tell_scene_size(size.x, size.y);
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

// The chosen file's bytes are outside input: read only from the fixed place, passed on as text for the
// game to check, and removed; its name, escaped, is for the player to read.
void WebBackend::handOverChosenFile() {
    if (!question.reply) {
        return;
    }
    const auto [name, taken] = *std::exchange(question.reply, std::nullopt);
    const PlayerFiles::Answer answer = std::exchange(question.answer, nullptr);
    PlayerFiles::Handed handed{escapedForLog(name), std::nullopt};
    if (taken == kRead) {
        handed.text = engine_->files().readText(kChosenFile);
    } else if (taken == kTooLarge) {
        engine_->log().error("the chosen file " + handed.name + " is larger than " +
                             std::to_string(kLargestChosenFile) + " bytes and was not read");
    } else {
        engine_->log().error("the browser could not read the chosen file " + handed.name);
    }
    std::error_code ignored;
    std::filesystem::remove(kChosenFile, ignored);
    answer(std::move(handed));
}

}  // namespace engine
