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
class Light;
class QuadBatch;
class ShadowMap;
struct TextBlock;

// Draws the 3D scene as the camera sees it, in the draw list's order: lit opaque surfaces, the
// see-through ones blended back to front, the 3D labels, then the "2DElem" layer in front of all of
// them so that the piece the player looks for shows through the model. One directional light (see
// Light: the sun, or the lamp at night), a soft sky-and-ground ambient, a fill and a rim light the
// surfaces; without a light they show their plain colours. With detailed graphics the light casts
// shadows (ShadowMap). Faceted surfaces (planes, boxes) are lit per corner, rounded ones per corner
// with a highlight per pixel (see the shaders).
class SceneDrawer {
  public:
    // Null, with the reason in `error`, when the shaders do not build.
    static std::unique_ptr<SceneDrawer> create(std::string& error);
    ~SceneDrawer();

    // `font` may be null: the 3D labels are then left out. Into the framebuffer bound, which the
    // caller has cleared; `detailed` draws the shadows.
    void draw(Engine& engine, const Camera& camera, glm::ivec2 size, bool detailed, GpuResources& gpu,
              QuadBatch& quads, const std::shared_ptr<const FontAtlas>& font);

  private:
    // One way of drawing a surface: its program and where its uniforms are.
    struct Shading {
        std::unique_ptr<GlProgram> program;
        int model, baseColor, uvOffset, opaque;  // set for each surface; the rest once a frame
    };
    // Each also without a picture to read, which a software renderer would sample for every pixel. The
    // floor's set has only the faceted ways, a level floor being flat.
    struct Shadings {
        Shading perPixel;
        Shading perPixelPlain;
        Shading perCorner;
        Shading perCornerPlain;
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
    static bool build(Shading& shading, const std::string& defines, const char* vertex, const char* fragment,
                      std::string& error);
    static bool build(Shadings& set, const std::string& defines, std::string& error);
    static bool buildFaceted(Shadings& set, const std::string& defines, std::string& error);
    static void light(const Light& light, const Camera& camera, bool detailed, Frame& frame);
    static void drawBackdrop(const Camera& camera, glm::ivec2 size, GpuResources& gpu, QuadBatch& quads);
    void setUp(const Shading& shading, const Frame& frame) const;
    void setUp(const Shadings& set, const Frame& frame) const;
    void drawItem(const DrawList::Item& item, const GpuResources::MeshBuffers& mesh, const Shadings& shadings,
                  GpuResources& gpu, Bound& bound);
    void drawLabels(Engine& engine, const glm::mat4& viewProjection, GpuResources& gpu, QuadBatch& quads,
                    const std::shared_ptr<const FontAtlas>& font);
    static void addPlate(const Label3D& label, const TextBlock& block, const glm::mat4& model,
                         GpuResources& gpu, QuadBatch& quads);

    Shadings unshadowed_;
    Shadings shadowed_;
    Shadings floor_;
    std::unique_ptr<ShadowMap> shadows_;
};

}  // namespace engine
