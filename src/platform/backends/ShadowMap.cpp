#include "platform/backends/ShadowMap.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <limits>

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

// The floor's shade, one fragment a texel over the whole of it: the point of the floor at the texel's
// centre, lifted a little, is read in the map four times round it, each read filtered between texels,
// for a soft edge. Outside the map nothing is shadowed. The texels of the border stay lit, so that the
// floor beyond the shade, which reads the border's, is lit too.
constexpr const char* kShadeVertex = R"(#version 300 es
void main() {
    vec2 corner = vec2(float((gl_VertexID & 1) << 2), float((gl_VertexID & 2) << 1));
    gl_Position = vec4(corner - 1.0, 0.0, 1.0);
}
)";

constexpr const char* kShadeFragment = R"(#version 300 es
precision highp float;
uniform highp sampler2DShadow uMap;
uniform mat4 uToMap;
uniform vec2 uLow;
uniform vec2 uHigh;
uniform float uHeight;  // of the floor, lifted
uniform float uSpread;  // between the reads
uniform float uTexels;  // of the shade, each way
out vec4 fragColor;
void main() {
    vec2 texel = gl_FragCoord.xy;
    vec2 ground = mix(uLow, uHigh, texel / uTexels);
    vec3 p = (uToMap * vec4(ground.x, uHeight, ground.y, 1.0)).xyz;
    bool border = min(texel.x, texel.y) < 1.0 || max(texel.x, texel.y) > uTexels - 1.0;
    bool inside = p.x > 0.0 && p.x < 1.0 && p.y > 0.0 && p.y < 1.0 && p.z < 1.0;
    float lit = 1.0;
    if (inside && !border) {
        float d = uSpread;
        lit = 0.25 * (texture(uMap, vec3(p.x - d, p.y - 0.4 * d, p.z)) +
                      texture(uMap, vec3(p.x + d, p.y + 0.4 * d, p.z)) +
                      texture(uMap, vec3(p.x - 0.4 * d, p.y + d, p.z)) +
                      texture(uMap, vec3(p.x + 0.4 * d, p.y - d, p.z)));
    }
    fragColor = vec4(lit);
}
)";

// How far apart the shade's four reads are, in texels of the map.
constexpr float kShadeSpread = 1.2f;
// The lowest a light may stand over the floor (the sine of its angle) and still shadow it.
constexpr float kLowestSun = 0.05f;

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
    if (!map->createShade(error)) {
        return nullptr;
    }
    return map;
}

bool ShadowMap::createShade(std::string& error) {
    shadeProgram_ = GlProgram::build(kShadeVertex, kShadeFragment, error);
    if (!shadeProgram_) {
        return false;
    }
    gl().GenTextures(1, &shade_);
    gl().BindTexture(GL_TEXTURE_2D, shade_);
    gl().TexStorage2D(GL_TEXTURE_2D, 1, GL_R8, kShadeSize, kShadeSize);
    gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl().GenFramebuffers(1, &shadeFramebuffer_);
    gl().BindFramebuffer(GL_FRAMEBUFFER, shadeFramebuffer_);
    gl().FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, shade_, 0);
    const bool complete = gl().CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl().BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl().BindTexture(GL_TEXTURE_2D, 0);
    if (!complete) {
        error = "the driver cannot draw the floor's shade";
        return false;
    }
    const GlProgram& p = *shadeProgram_;
    p.use();
    gl().Uniform1i(p.uniform("uMap"), 0);
    gl().Uniform1f(p.uniform("uTexels"), static_cast<float>(kShadeSize));
    gl().Uniform1f(p.uniform("uSpread"), kShadeSpread / static_cast<float>(kSize));
    return true;
}

ShadowMap::~ShadowMap() {
    gl().DeleteFramebuffers(1, &framebuffer_);
    gl().DeleteTextures(1, &depth_);
    gl().DeleteFramebuffers(1, &shadeFramebuffer_);
    gl().DeleteTextures(1, &shade_);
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

// Where the map can shadow a floor at `height`: the map's square, seen along the light, falls on the
// floor as a slanted parallelogram; the shade covers the rectangle round it.
ShadowMap::FloorShade ShadowMap::floorUnder(glm::vec3 direction, glm::vec3 centre, float radius,
                                            float height) {
    const glm::vec3 up = std::abs(direction.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::vec3 across = glm::normalize(glm::cross(direction, up));
    const glm::vec3 over = glm::cross(across, direction);
    FloorShade floor{height, glm::vec2(std::numeric_limits<float>::max()),
                     glm::vec2(std::numeric_limits<float>::lowest())};
    for (const float a : {-radius, radius}) {
        for (const float b : {-radius, radius}) {
            const glm::vec3 corner = centre + across * a + over * b;
            const glm::vec3 below = corner - direction * ((corner.y - height) / direction.y);
            floor.low = glm::min(floor.low, glm::vec2(below.x, below.z));
            floor.high = glm::max(floor.high, glm::vec2(below.x, below.z));
        }
    }
    return floor;
}

void ShadowMap::render(const std::vector<DrawList::Item>& items, glm::vec3 direction, glm::vec3 centre,
                       float radius, std::optional<float> floorHeight, GpuResources& gpu) {
    const glm::mat4 toMap = worldToMap(direction, centre, radius);
    std::vector<Caster> now = casters(items, centre, radius, gpu);
    // A light that runs level, or up, casts no shadow on a floor.
    std::optional<FloorShade> floor;
    if (floorHeight && direction.y < -kLowestSun) {
        floor = floorUnder(direction, centre, radius, *floorHeight);
    }
    // Most frames of the room move nothing that casts a shadow: the map and shade drawn last still hold.
    if (drawn_ && now == casters_ && toMap == worldToMap_ && floor == floor_) {
        return;
    }
    drawDepth(now, toMap);
    if (floor) {
        drawShade(*floor, toMap, radius);
    }
    casters_ = std::move(now);
    worldToMap_ = toMap;
    floor_ = floor;
    drawn_ = true;
}

void ShadowMap::drawDepth(const std::vector<Caster>& casters, const glm::mat4& worldToMap) const {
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
    for (const Caster& caster : casters) {
        gl().UniformMatrix4fv(model_, 1, GL_FALSE, glm::value_ptr(caster.model));
        gl().BindVertexArray(caster.vertexArray);
        gl().DrawElements(GL_TRIANGLES, caster.indexCount, GL_UNSIGNED_INT, nullptr);
    }
    gl().BindVertexArray(0);
    gl().Disable(GL_POLYGON_OFFSET_FILL);
}

void ShadowMap::drawShade(const FloorShade& floor, const glm::mat4& worldToMap, float radius) const {
    const float texel = 2.0f * radius / static_cast<float>(kSize);  // of the map, on the floor
    gl().BindFramebuffer(GL_FRAMEBUFFER, shadeFramebuffer_);
    gl().Viewport(0, 0, kShadeSize, kShadeSize);
    gl().Disable(GL_DEPTH_TEST);
    gl().Disable(GL_BLEND);
    gl().Disable(GL_CULL_FACE);
    const GlProgram& p = *shadeProgram_;
    p.use();
    gl().UniformMatrix4fv(p.uniform("uToMap"), 1, GL_FALSE, glm::value_ptr(worldToMap));
    gl().Uniform2f(p.uniform("uLow"), floor.low.x, floor.low.y);
    gl().Uniform2f(p.uniform("uHigh"), floor.high.x, floor.high.y);
    gl().Uniform1f(p.uniform("uHeight"), floor.height + kNormalOffset * texel);
    gl().ActiveTexture(GL_TEXTURE0);
    gl().BindTexture(GL_TEXTURE_2D, depth_);
    gl().BindSampler(0, 0);
    gl().DrawArrays(GL_TRIANGLES, 0, 3);
    gl().BindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace engine
