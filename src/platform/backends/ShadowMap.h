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

    // Draws the opaque surfaces of `items` that reach into the sphere into the map. Leaves the map's
    // framebuffer bound; the caller binds its own again.
    void render(const std::vector<DrawList::Item>& items, const glm::mat4& worldToMap, glm::vec3 centre,
                float radius, GpuResources& gpu);

    unsigned texture() const { return depth_; }

  private:
    ShadowMap() = default;

    std::unique_ptr<GlProgram> program_;
    int model_ = -1;
    int toMap_ = -1;
    unsigned framebuffer_ = 0;
    unsigned depth_ = 0;
};

}  // namespace engine
