#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include <glm/glm.hpp>

#include "platform/backends/GameWindow.h"
#include "platform/system/Backend.h"

namespace engine {

// The game in a browser page: the SDL window on the page's canvas (WebGL 2), frames on the browser's
// animation frames, the canvas kept at the page's size in device pixels (the 3D scene drawn in fewer
// where the device has many or the frames run long, SceneResolution, on a canvas of its own under the
// game's, SceneCanvas), links opened in a new tab,
// the player's files kept in the browser's storage, and files handed to the player as downloads and
// taken back through the browser's file chooser, and the phone buzzed where the browser lets a page
// vibrate it. Drawing, touches and sound are the window's.
class SceneCanvas;

class WebBackend : public Backend {
  public:
    // Where the page's script mounts the browser's persistent storage before the game starts.
    static constexpr const char* kDataFolder = "/data";

    // Null, logged, when the page offers no WebGL 2.
    static std::unique_ptr<WebBackend> open(Log& log);

    std::filesystem::path dataFolder() const override { return kDataFolder; }
    bool attach(Engine& engine) override;
    std::unique_ptr<AudioSink> openAudioSink(Log& log) override;
    std::unique_ptr<UrlOpener> linkOpener() override;
    std::unique_ptr<PlayerFiles> playerFiles() override;
    std::unique_ptr<Vibrator> vibrator() override;
    bool canQuit() const override { return false; }
    void pollInput(bool toGame) override { window_->pollInput(toGame); }
    void present() override { window_->present(); }
    std::optional<Picture> capture() override { return window_->capture(); }
    // Starts the frames and returns: the browser calls each frame from then on, until the game quits.
    void run(std::optional<int> frames) override;

  private:
    WebBackend(std::unique_ptr<GameWindow> window, SceneCanvas* sceneCanvas)
        : window_(std::move(window)), sceneCanvas_(sceneCanvas) {}
    static void tick(void* self);
    void step();
    void followPage();
    void tellSceneSize();
    void keepFiles();
    void handOverChosenFile();
    void waitForFirstFrame();

    std::unique_ptr<GameWindow> window_;
    SceneCanvas* sceneCanvas_;  // the window's, null where the scene is drawn onto the game's canvas
    Engine* engine_ = nullptr;
    std::optional<int> framesLeft_;
    double lastFrameAt_ = 0.0;
    bool first_ = true;
    glm::ivec2 pagePoints_{0};
    glm::ivec2 toldSceneSize_{0};
    std::uint64_t keptWrites_ = 0;
};

}  // namespace engine
