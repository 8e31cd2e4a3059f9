#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/DrawList.h"

namespace engine {

class GlProgram;
class GpuResources;

// The depth of what the sun (or the night's lamp) reaches first, seen along its direction over a
// sphere of the scene (the toy and its ring): a surface deeper than what the map holds at its place
// lies in shadow. The map stays fixed on that sphere while the light keeps its direction, so shadow
// edges do not crawl as pieces move.
//
// The floor, which fills most of the screen, reads no depth at all: once the map is drawn, how much of
// the sun reaches each point of the floor under it is worked out with the soft filter into a shade of
// its own, which the floor then reads once a pixel, filtered. The map is drawn again only when what
// casts shadows moves, so a steady frame pays one plain read where the floor meets the shadows.
class ShadowMap {
  public:
    static constexpr int kSize = 1024;      // texels each way
    static constexpr int kShadeSize = 512;  // texels each way of the floor's shade
    // How far out along its normal a surface is looked up in the map, in texels: so that a surface
    // never shadows itself where the map's texels step across it.
    static constexpr float kNormalOffset = 1.5f;

    // The part of a level floor the shade covers: its height and the corners of its x and z.
    struct FloorShade {
        float height;
        glm::vec2 low;
        glm::vec2 high;
        bool operator==(const FloorShade&) const = default;
    };

    // Null, with the reason in `error`, when the shaders do not build or the driver cannot draw depth
    // into a texture.
    static std::unique_ptr<ShadowMap> create(std::string& error);
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    // From world space to the map: x and y its texture coordinates, z the depth, each 0..1 inside.
    static glm::mat4 worldToMap(glm::vec3 direction, glm::vec3 centre, float radius);

    // Draws the opaque surfaces of `items` that reach into the sphere into the map, and the shade of
    // the floor at `floorHeight` (when there is one), unless both already hold what stands there now,
    // under the same light. May leave the map's framebuffer bound; the caller binds its own again.
    void render(const std::vector<DrawList::Item>& items, glm::vec3 direction, glm::vec3 centre, float radius,
                std::optional<float> floorHeight, GpuResources& gpu);

    unsigned texture() const { return depth_; }
    // The floor's shade: 1 where the sun reaches the floor, 0 in full shadow, lit at its border.
    unsigned shadeTexture() const { return shade_; }
    const std::optional<FloorShade>& floorShade() const { return floor_; }

  private:
    // A surface drawn into the map, as it was drawn.
    struct Caster {
        unsigned vertexArray;
        int indexCount;
        glm::mat4 model;
        bool operator==(const Caster&) const = default;
    };

    ShadowMap() = default;
    bool createShade(std::string& error);
    static std::vector<Caster> casters(const std::vector<DrawList::Item>& items, glm::vec3 centre,
                                       float radius, GpuResources& gpu);
    static FloorShade floorUnder(glm::vec3 direction, glm::vec3 centre, float radius, float height);
    void drawDepth(const std::vector<Caster>& casters, const glm::mat4& worldToMap) const;
    void drawShade(const FloorShade& floor, const glm::mat4& worldToMap, float radius) const;

    std::unique_ptr<GlProgram> program_;
    int model_ = -1;
    int toMap_ = -1;
    unsigned framebuffer_ = 0;
    unsigned depth_ = 0;
    std::unique_ptr<GlProgram> shadeProgram_;
    unsigned shadeFramebuffer_ = 0;
    unsigned shade_ = 0;
    // What the map and the shade hold now.
    bool drawn_ = false;
    std::vector<Caster> casters_;
    glm::mat4 worldToMap_{1.0f};
    std::optional<FloorShade> floor_;
};

}  // namespace engine
