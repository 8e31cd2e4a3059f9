#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/encoding/Picture.h"

namespace engine {
class Engine;
}

// What the screen capture needs from outside the game code, as two hooks the app sets at start-up:
// reading back the render target being drawn, and the app's native part that takes a captured
// picture (`CreateImageItem`). Game code cannot reach the window backend, so the app wires it here.
//
// Unset, there is nothing to read back (the headless engine draws no frame), and CreateImageItem is
// replaced by one that logs what it was given and accepts it, as a build without the native part must.
class ScreenCapture {
  public:
    // The active render target, rows from the top down, or nothing when no frame is being drawn.
    using ReadBack = std::function<std::optional<engine::Picture>()>;
    // Takes the PNG as standard base64; false when the native part failed.
    using CreateImageItem = std::function<bool(const std::string& base64Png)>;

    explicit ScreenCapture(engine::Engine& engine);

    void setReadBack(ReadBack readBack) { readBack_ = std::move(readBack); }
    void setCreateImageItem(CreateImageItem createImageItem) {
        createImageItem_ = std::move(createImageItem);
    }

    std::optional<engine::Picture> readRenderTarget() const;
    bool createImageItem(const std::string& base64Png) const;

  private:
    engine::Engine& engine_;
    ReadBack readBack_;
    CreateImageItem createImageItem_;
};
