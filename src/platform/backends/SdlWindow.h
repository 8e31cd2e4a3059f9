#pragma once

#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>

struct SDL_Window;

namespace engine {

struct WindowOptions {
    std::string title = "toyring";
    glm::ivec2 size{1280, 960};  // in the desktop's points; shrunk to fit a smaller display
    // A size the player asked for: exactly this many pixels to draw in, whatever the display, so that
    // a picture of any shape can be tried and compared. Replaces `size` when set.
    std::optional<glm::ivec2> pixels;
    int multisamples = 4;  // edge smoothing; the window opens without it where the driver has none
    bool vsync = true;     // wait for the display between frames where the driver can
    // Shown over a layer that holds the 3D scene (SceneLayer): transparent, and without a depth buffer.
    bool sceneBelow = false;
};

// The game's window and its OpenGL ES 3.0 context, with the GL entry points loaded. High-DPI aware:
// on a display that has more pixels than points, the picture is drawn in pixels.
class SdlWindow {
  public:
    // Null, with SDL's reason in `error`, when there is no display or no OpenGL ES 3 to draw with.
    static std::unique_ptr<SdlWindow> open(const WindowOptions& options, std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // What the picture is drawn in, in pixels, and what mouse positions come in, in points.
    glm::ivec2 drawableSize() const;
    glm::ivec2 pointSize() const;

    void setPointSize(glm::ivec2 points);

    // Shows the picture drawn since the last call.
    void present();

  private:
    SdlWindow(SDL_Window* window, void* context) : window_(window), context_(context) {}
    void matchPixels(glm::ivec2 pixels);

    SDL_Window* window_;
    void* context_;
};

}  // namespace engine
