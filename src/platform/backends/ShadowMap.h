#pragma once

#include <memory>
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
class ShadowMap {
  public:
    static constexpr int kSize = 1024;  // texels each way

    // Null, with the reason in `error`, when the shaders do not build or the driver cannot draw depth
    // into a texture.
    static std::unique_ptr<ShadowMap> create(std::string& error);
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    // From world space to the map: x and y its texture coordinates, z the depth, each 0..1 inside.
    static glm::mat4 worldToMap(glm::vec3 direction, glm::vec3 centre, float radius);

    // Draws the opaque surfaces of `items` that reach into the sphere into the map, unless the map
    // already holds them where they stand now, under the same light. May leave the map's framebuffer
    // bound; the caller binds its own again.
    void render(const std::vector<DrawList::Item>& items, const glm::mat4& worldToMap, glm::vec3 centre,
                float radius, GpuResources& gpu);

    unsigned texture() const { return depth_; }

  private:
    // A surface drawn into the map, as it was drawn.
    struct Caster {
        unsigned vertexArray;
        int indexCount;
        glm::mat4 model;
        bool operator==(const Caster&) const = default;
    };

    ShadowMap() = default;
    static std::vector<Caster> casters(const std::vector<DrawList::Item>& items, glm::vec3 centre,
                                       float radius, GpuResources& gpu);

    std::unique_ptr<GlProgram> program_;
    int model_ = -1;
    int toMap_ = -1;
    unsigned framebuffer_ = 0;
    unsigned depth_ = 0;
    // What the map holds now.
    bool drawn_ = false;
    std::vector<Caster> casters_;
    glm::mat4 worldToMap_{1.0f};
};

}  // namespace engine
