#pragma once

#include <memory>

#include <glm/glm.hpp>

namespace engine {

class Engine;
class FontAtlas;
class GpuResources;
class QuadBatch;

// Draws the scene's canvases over the 3D picture, in the UI's own order (UiScene): images and
// sprites tinted by their colour, texts in their runs' colours and gradient, everything faded by its
// fade groups and cut to its scroll views. What a finger holds down under a button is tinted by the
// button's pressed colour, its label included, so a button without a picture still answers a touch.
class UiDrawer {
  public:
    // `font` may be null: the texts are then left out.
    static void draw(Engine& engine, glm::ivec2 size, GpuResources& gpu, QuadBatch& quads,
                     const std::shared_ptr<const FontAtlas>& font);
    // draw in its two halves: the UI's quads gathered into `quads`, then drawn over a window of `size`.
    static void gather(Engine& engine, GpuResources& gpu, QuadBatch& quads,
                       const std::shared_ptr<const FontAtlas>& font);
    static void flush(glm::ivec2 size, QuadBatch& quads);
};

}  // namespace engine
