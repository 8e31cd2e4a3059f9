#pragma once

#include <memory>
#include <string>

#include "platform/backends/SceneLayer.h"

namespace engine {

// The web page's canvas for the 3D scene (#scene, under the game's canvas), with a WebGL 2 context of
// its own. Its drawing buffer has the scene's size and the page stretches it over the whole page, so the
// browser's compositor enlarges it as it lays the page's layers together, where enlarging it in WebGL
// would take a pass over every device pixel of the screen. The game's canvas above it holds the
// interface at every device pixel and takes the touches.
class SceneCanvas : public SceneLayer {
  public:
    static constexpr const char* kSelector = "#scene";

    // Null, with the browser's reason in `error`, when the page has no such canvas or no WebGL 2 for it.
    static std::unique_ptr<SceneCanvas> create(std::string& error);
    ~SceneCanvas() override;

    void enter(glm::ivec2 size) override;
    void leave() override;
    std::optional<Picture> read() override;
    // Returns once the GPU has drawn what this canvas was given (see engine::waitForDrawing).
    void waitForDrawing();

  private:
    explicit SceneCanvas(int context) : context_(context) {}

    int context_;
    int window_ = 0;  // the context that was current when this one was entered
    glm::ivec2 size_{0};
};

}  // namespace engine
