#include "platform/backends/ShadowMap.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/backends/GlApi.h"
#include "platform/backends/GlProgram.h"
#include "platform/backends/GpuResources.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

namespace engine {

namespace {

constexpr const char* kVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uToMap;
void main() {
    gl_Position = uToMap * (uModel * vec4(aPosition, 1.0));
}
)";

constexpr const char* kFragment = R"(#version 300 es
void main() {
}
)";

// Depth pushed away from the light by the surface's slope and a little more: what keeps a lit face
// from shadowing itself where the map's texels step across it.
constexpr float kSlopeBias = 2.0f;
constexpr float kConstantBias = 4.0f;

}  // namespace

std::unique_ptr<ShadowMap> ShadowMap::create(std::string& error) {
    std::unique_ptr<ShadowMap> map(new ShadowMap());
    map->program_ = GlProgram::build(kVertex, kFragment, error);
    if (!map->program_) {
        return nullptr;
    }
    map->model_ = map->program_->uniform("uModel");
    map->toMap_ = map->program_->uniform("uToMap");
    gl().GenTextures(1, &map->depth_);
    gl().BindTexture(GL_TEXTURE_2D, map->depth_);
    gl().TexStorage2D(GL_TEXTURE_2D, 1, GL_DEPTH_COMPONENT16, kSize, kSize);
    // Read as "how much of the nearby texels is lit", filtered between them, for soft edges.
    gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    gl().GenFramebuffers(1, &map->framebuffer_);
    gl().BindFramebuffer(GL_FRAMEBUFFER, map->framebuffer_);
    gl().FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, map->depth_, 0);
    const GLenum none = GL_NONE;
    gl().DrawBuffers(1, &none);
    const bool complete = gl().CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl().BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl().BindTexture(GL_TEXTURE_2D, 0);
    if (!complete) {
        error = "the driver cannot draw a shadow map";
        return nullptr;
    }
    return map;
}

ShadowMap::~ShadowMap() {
    gl().DeleteFramebuffers(1, &framebuffer_);
    gl().DeleteTextures(1, &depth_);
}

glm::mat4 ShadowMap::worldToMap(glm::vec3 direction, glm::vec3 centre, float radius) {
    const glm::vec3 up = std::abs(direction.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::mat4 view = glm::lookAt(centre - direction * radius, centre, up);
    const glm::mat4 projection = glm::ortho(-radius, radius, -radius, radius, 0.0f, 2.0f * radius);
    // From clip space (−1..1) to the map's texture coordinates and depth (0..1).
    const glm::mat4 toTexture =
        glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
    return toTexture * projection * view;
}

// What reaches into the sphere and casts a shadow: opaque surfaces outside the overlay. The room's
// shell (the floor, the walls) dwarfs the sphere and never stands between the light and what is in it.
std::vector<ShadowMap::Caster> ShadowMap::casters(const std::vector<DrawList::Item>& items, glm::vec3 centre,
                                                  float radius, GpuResources& gpu) {
    std::vector<Caster> found;
    for (const DrawList::Item& item : items) {
        if (item.overlay || item.material->transparent()) {
            continue;  // the piece to find and see-through surfaces cast no shadow
        }
        const GpuResources::MeshBuffers& mesh = gpu.mesh(item.renderer->mesh);
        const glm::vec3 at(item.model * glm::vec4(mesh.centre, 1.0f));
        const float scale =
            std::max({glm::length(glm::vec3(item.model[0])), glm::length(glm::vec3(item.model[1])),
                      glm::length(glm::vec3(item.model[2]))});
        const float reach = mesh.radius * scale;
        if (glm::length(at - centre) > radius + reach || reach > 2.0f * radius) {
            continue;
        }
        found.push_back({mesh.vertexArray, mesh.indexCount, item.model});
    }
    return found;
}

void ShadowMap::render(const std::vector<DrawList::Item>& items, const glm::mat4& worldToMap,
                       glm::vec3 centre, float radius, GpuResources& gpu) {
    std::vector<Caster> now = casters(items, centre, radius, gpu);
    // Most frames of the room move nothing that casts a shadow: the map drawn last still holds.
    if (drawn_ && now == casters_ && worldToMap == worldToMap_) {
        return;
    }
    gl().BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl().Viewport(0, 0, kSize, kSize);
    gl().DepthMask(GL_TRUE);
    gl().ClearDepthf(1.0f);
    gl().Clear(GL_DEPTH_BUFFER_BIT);
    gl().Enable(GL_DEPTH_TEST);
    gl().DepthFunc(GL_LESS);
    gl().Disable(GL_BLEND);
    // Both faces: the toys' thin parts (ears, sails, flags) are single boxes, seen edge-on by the sun.
    gl().Disable(GL_CULL_FACE);
    gl().Enable(GL_POLYGON_OFFSET_FILL);
    gl().PolygonOffset(kSlopeBias, kConstantBias);
    program_->use();
    // The map's texture coordinates back to clip space, for the drawing.
    const glm::mat4 toClip = glm::translate(glm::mat4(1.0f), glm::vec3(-1.0f)) *
                             glm::scale(glm::mat4(1.0f), glm::vec3(2.0f)) * worldToMap;
    gl().UniformMatrix4fv(toMap_, 1, GL_FALSE, glm::value_ptr(toClip));
    for (const Caster& caster : now) {
        gl().UniformMatrix4fv(model_, 1, GL_FALSE, glm::value_ptr(caster.model));
        gl().BindVertexArray(caster.vertexArray);
        gl().DrawElements(GL_TRIANGLES, caster.indexCount, GL_UNSIGNED_INT, nullptr);
    }
    gl().BindVertexArray(0);
    gl().Disable(GL_POLYGON_OFFSET_FILL);
    casters_ = std::move(now);
    worldToMap_ = worldToMap;
    drawn_ = true;
}

}  // namespace engine
