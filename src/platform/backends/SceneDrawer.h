#pragma once

#include <array>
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
class Log;
class Mesh;
class QuadBatch;
class ShadowMap;
class Texture;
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
    // Each way of drawing a surface is built at its first use, and the shadow map with the first frame
    // that casts shadows: a run in simple graphics builds neither the shadowed ways nor the map, and a
    // way no surface takes is never built (the first frame draws what lies out of the map's reach with
    // the map's way, which leaves it lit). One that will not build is logged once; the surfaces it
    // would draw are then left out, and the scene draws without shadows when the map cannot be made.
    SceneDrawer();
    ~SceneDrawer();
    SceneDrawer(const SceneDrawer&) = delete;
    SceneDrawer& operator=(const SceneDrawer&) = delete;

    // `font` may be null: the 3D labels are then left out. Into the framebuffer bound, which the
    // caller has cleared; `detailed` draws the shadows.
    void draw(Engine& engine, const Camera& camera, glm::ivec2 size, bool detailed, GpuResources& gpu,
              QuadBatch& quads, const std::shared_ptr<const FontAtlas>& font);

  private:
    // One way of drawing a surface: its program and where its uniforms are, once built.
    struct Shading {
        std::unique_ptr<GlProgram> program;
        bool failed = false;                                         // its shaders would not build (logged)
        int model = -1, baseColor = -1, uvOffset = -1, opaque = -1;  // set for each surface
    };
    // The ways, by these flags: in the sun's shadow map's reach; lit per corner (faceted surfaces)
    // rather than per pixel; without a picture to read, which a software renderer would sample for
    // every pixel; the floor, shadowed through its shade rather than the map (never with kShadowed); lit
    // by the night's lamp, whose pool fades towards the room.
    enum ShadingKind {
        kShadowed = 1,
        kPerCorner = 2,
        kPlain = 4,
        kFloor = 8,
        kPool = 16,
        kShadingKinds = 32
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

    // The way of `kind`, built now if it has not been and set up for the frame; null when it does not
    // build.
    const Shading* shading(int kind, const Frame& frame, Log& log);
    static bool build(Shading& shading, int kind, std::string& error);
    // The shadow map, made at its first use; null when it cannot be (logged once).
    ShadowMap* shadowMap(Log& log);
    static void light(const Light& light, const Camera& camera, bool detailed, Frame& frame);
    static void drawBackdrop(const Camera& camera, glm::ivec2 size, GpuResources& gpu, QuadBatch& quads);
    static void setUp(const Shading& shading, const Frame& frame);
    static std::shared_ptr<const Mesh> seenMesh(const DrawList::Item& item,
                                                const GpuResources::MeshBuffers& mesh, const Frame& frame);
    static void drawItem(const DrawList::Item& item, const GpuResources::MeshBuffers& mesh,
                         const std::shared_ptr<Texture>& picture, const Shading& shading, GpuResources& gpu,
                         Bound& bound);
    void drawLabels(Engine& engine, const glm::mat4& viewProjection, GpuResources& gpu, QuadBatch& quads,
                    const std::shared_ptr<const FontAtlas>& font);
    static void addPlate(const Label3D& label, const TextBlock& block, const glm::mat4& model,
                         GpuResources& gpu, QuadBatch& quads);

    std::array<Shading, kShadingKinds> shadings_;
    std::unique_ptr<ShadowMap> shadows_;
    bool shadowsFailed_ = false;
    bool drawn_ = false;  // a frame has been drawn
};

}  // namespace engine
