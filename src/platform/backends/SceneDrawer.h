#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/backends/GpuResources.h"
#include "platform/render/DrawList.h"

namespace engine {

class Camera;
class Engine;
class FontAtlas;
class GlProgram;
class Label3D;
class QuadBatch;
struct TextBlock;

// Draws the 3D scene as the camera sees it, in the draw list's order: lit opaque surfaces, the
// see-through ones blended back to front, the 3D labels, then the "2DElem" layer in front of all of
// them so that the piece the player looks for shows through the model. One directional light and a
// soft sky-and-ground ambient light the surfaces; without a light they show their plain colours.
// Faceted surfaces (planes, boxes) are lit per corner, rounded ones per corner with a highlight per
// pixel (see the shaders).
class SceneDrawer {
  public:
    // Null, with the reason in `error`, when the shaders do not build.
    static std::unique_ptr<SceneDrawer> create(std::string& error);
    ~SceneDrawer();

    // `font` may be null: the 3D labels are then left out.
    void draw(Engine& engine, const Camera& camera, glm::ivec2 size, GpuResources& gpu, QuadBatch& quads,
              const std::shared_ptr<const FontAtlas>& font);

  private:
    // One way of drawing a surface: its program and where its uniforms are.
    struct Shading {
        std::unique_ptr<GlProgram> program;
        int model, viewProjection, baseColor, uvOffset, lightDirection, lightColor, ambient, cameraPosition,
            opaque, lit, baseMap;
    };
    // What the last draw left bound, so that a draw changes only what differs from it.
    struct Bound {
        const Shading* shading = nullptr;
        int blend = -1;  // unknown
        unsigned texture = 0;
        unsigned sampler = 0;
        unsigned vertexArray = 0;
    };
    struct Frame;

    SceneDrawer() = default;
    static bool build(Shading& shading, const char* defines, const char* vertex, const char* fragment,
                      std::string& error);
    void setUp(const Shading& shading, const Frame& frame) const;
    void drawItem(const DrawList::Item& item, const GpuResources::MeshBuffers& mesh, GpuResources& gpu,
                  Bound& bound);
    void drawLabels(Engine& engine, const glm::mat4& viewProjection, GpuResources& gpu, QuadBatch& quads,
                    const std::shared_ptr<const FontAtlas>& font);
    static void addPlate(const Label3D& label, const TextBlock& block, const glm::mat4& model,
                         GpuResources& gpu, QuadBatch& quads);

    // Each also without a picture to read, which a software renderer would sample for every pixel.
    Shading perPixel_;
    Shading perPixelPlain_;
    Shading perCorner_;
    Shading perCornerPlain_;
};

}  // namespace engine
