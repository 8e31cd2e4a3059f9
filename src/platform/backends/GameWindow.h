#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "platform/backends/SdlWindow.h"
#include "platform/encoding/Picture.h"

namespace engine {

class Engine;
class FrameRenderer;
class SdlInput;

// The game in a window: the frame loop of the window backend. Each frame it takes the window's
// events, hands the touches to the UI and the game, runs the engine's frame with the drawing in it
// and shows the picture. Run in real time, frames are paced to the game's target frame rate.
class GameWindow {
  public:
    // The longest frame time handed to the game. After a stall (a window dragged, a slow disk) the game
    // carries on from where it was instead of jumping: a flying piece would otherwise skip past the
    // zone that catches it.
    static constexpr float kLongestFrame = 0.1f;
    static constexpr const char* kKeyBindings = "input.json";

    // Null, with SDL's reason in `error`, when no window opens (no display, no OpenGL ES 3).
    static std::unique_ptr<GameWindow> open(const WindowOptions& options, std::string& error);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Connects the engine, before its scene loads: the screen size, the drawing, the keys, links, and
    // the sound device, or one warning and silence when none opens. The engine must outlive its use
    // here. False, with the reason, when the drawing cannot start.
    bool attach(Engine& engine, std::string& error);

    // One frame of `deltaTime` game seconds.
    void frame(float deltaTime);
    // Frames in real time until the game quits, the window closes or `frames` frames have run.
    void run(std::optional<int> frames = std::nullopt);

    // For the automation console, which drives the frames and the input itself: draws and shows the
    // frame and keeps the window answering (closing it quits), but hands no input to the game.
    void present();

    // Draws the frame as it stands and reads it back (see readRenderTarget).
    std::optional<Picture> capture();
    // The same, saved as a PNG picture. False, with the reason, when it cannot be read or written.
    bool screenshot(const std::filesystem::path& file, std::string& error);

    glm::ivec2 size() const { return size_; }

  private:
    explicit GameWindow(std::unique_ptr<SdlWindow> window);
    // Handles the pending events; input goes to the game only when `input` is set.
    void pumpEvents(bool input);
    void resized();

    std::unique_ptr<SdlWindow> window_;
    Engine* engine_ = nullptr;
    std::unique_ptr<FrameRenderer> renderer_;
    std::unique_ptr<SdlInput> input_;
    glm::ivec2 size_{0};
    bool minimised_ = false;
};

}  // namespace engine
