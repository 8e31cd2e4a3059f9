#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/render/DrawList.h"

namespace engine {

class Camera;
class Engine;
class FontAtlas;
class GlProgram;
class GpuResources;
class QuadBatch;

// Draws the 3D scene as the camera sees it, in the draw list's order: lit opaque surfaces, the
// see-through ones blended back to front, the 3D labels, then the "2DElem" layer over a cleared depth
// buffer so that the piece the player looks for shows through the model. One directional light and
// a soft sky-and-ground ambient light the surfaces; without a light they show their plain colours.
class SceneDrawer {
  public:
    // Null, with the reason in `error`, when the shaders do not build.
    static std::unique_ptr<SceneDrawer> create(std::string& error);
    ~SceneDrawer();

    // `font` may be null: the 3D labels are then left out.
    void draw(Engine& engine, const Camera& camera, glm::ivec2 size, GpuResources& gpu, QuadBatch& quads,
              const std::shared_ptr<const FontAtlas>& font);

  private:
    SceneDrawer() = default;
    void drawItem(const DrawList::Item& item, GpuResources& gpu);
    void drawLabels(Engine& engine, const glm::mat4& viewProjection, GpuResources& gpu, QuadBatch& quads,
                    const std::shared_ptr<const FontAtlas>& font);

    std::unique_ptr<GlProgram> lit_;
    struct Uniforms {
        int model, viewProjection, baseColor, uvOffset, lightDirection, lightColor, ambient, cameraPosition,
            opaque, lit, baseMap;
    } u_{};
};

}  // namespace engine
