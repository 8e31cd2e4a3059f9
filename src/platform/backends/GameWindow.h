#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "platform/backends/KeyBindings.h"
#include "platform/backends/SceneResolution.h"
#include "platform/backends/SdlWindow.h"
#include "platform/system/Backend.h"
#include "platform/system/PlayerFiles.h"

namespace engine {

class Engine;
class FrameRenderer;
class SceneLayer;
class SdlInput;

// The game in a window: the frame loop of the window backend. Each frame it takes the window's
// events, hands the touches to the UI and the game, runs the engine's frame with the drawing in it
// and shows the picture. Run in real time, frames are paced to the game's target frame rate.
class GameWindow : public Backend {
  public:
    // The longest frame time handed to the game. After a stall (a window dragged, a slow disk) the game
    // carries on from where it was instead of jumping: a flying piece would otherwise skip past the
    // zone that catches it.
    static constexpr float kLongestFrame = 0.1f;
    static constexpr const char* kKeyBindings = KeyBindings::kFile;

    // Null, with SDL's reason logged, when no window opens (no display, no OpenGL ES 3).
    static std::unique_ptr<GameWindow> open(const WindowOptions& options, Log& log);
    ~GameWindow() override;
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // The platform's folder for the player's own data ($XDG_DATA_HOME/toyring/ on Linux).
    std::filesystem::path dataFolder() const override;
    // The engine must outlive its use here. False, logged, when the drawing cannot start.
    bool attach(Engine& engine) override;
    // The 3D scene is drawn into `layer`, under the window, from attach on; the window must have been
    // opened for it (WindowOptions::sceneBelow).
    void drawSceneInto(std::unique_ptr<SceneLayer> layer);
    // One warning and silence when no sound device opens.
    std::unique_ptr<AudioSink> openAudioSink(Log& log) override;
    std::unique_ptr<UrlOpener> linkOpener() override;
    // The player reaches the data folder: the files stay there.
    std::unique_ptr<PlayerFiles> playerFiles() override { return nullptr; }

    void pollInput(bool toGame) override;
    void present() override;
    // Reads back the frame just drawn, when asked between its drawing and its showing (the engine's
    // steps after the drawing); asked at any other time, draws the frame as it stands first, since a
    // shown frame is gone (see readRenderTarget).
    std::optional<Picture> capture() override;
    // Frames in real time until the game quits, the window closes or `frames` frames have run.
    void run(std::optional<int> frames) override;

    // One frame of `deltaTime` game seconds: the events, the game's frame with its drawing, the picture
    // shown.
    void frame(float deltaTime);

    glm::ivec2 size() const { return size_; }
    // What the 3D scene is drawn in, in pixels (see SceneResolution); the UI has the window's size.
    glm::ivec2 sceneSize() const { return resolution_.sceneSize(size_, points_); }
    // From now on the scene's resolution follows how long the frames take, as frameTook reports them.
    void adaptSceneResolution() { resolution_ = SceneResolution(true); }
    // The frame before this one took `seconds`, as the display showed it.
    void frameTook(double seconds);
    // Resizes the window to `points` of the desktop (a browser page's CSS pixels), as a player's
    // dragging would.
    void setPointSize(glm::ivec2 points);

  private:
    explicit GameWindow(std::unique_ptr<SdlWindow> window);
    void resized();

    std::unique_ptr<SdlWindow> window_;
    Engine* engine_ = nullptr;
    std::unique_ptr<SceneLayer> sceneLayer_;  // until attach hands it to the renderer
    std::unique_ptr<FrameRenderer> renderer_;
    std::unique_ptr<SdlInput> input_;
    glm::ivec2 size_{0};
    glm::ivec2 points_{0};
    SceneResolution resolution_;
    bool minimised_ = false;
    bool drawn_ = false;  // this frame is drawn and not yet shown
};

}  // namespace engine
