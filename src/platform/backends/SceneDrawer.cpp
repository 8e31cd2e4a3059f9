#include "platform/backends/SceneDrawer.h"

#include <algorithm>
#include <array>
#include <functional>
#include <glm/gtc/type_ptr.hpp>

#include "platform/backends/FontAtlas.h"
#include "platform/backends/GlApi.h"
#include "platform/backends/GlProgram.h"
#include "platform/backends/GpuResources.h"
#include "platform/backends/QuadBatch.h"
#include "platform/backends/TextLayout.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label3D.h"

namespace engine {

namespace {

// Toy-like plastic: the base colour lit by the sun and by a sky that is brighter above than below,
// with a small highlight that shows the shape of rounded pieces. Shared by both ways of drawing a
// surface below, so that they light alike.
constexpr const char* kLighting = R"(
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
const float kShine = 0.15;  // the brightest highlight, over the sun's colour
// What the sun and the sky multiply the base colour by.
vec3 sunAndSky(vec3 normal) {
    vec3 n = normalize(normal);
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    return uAmbient * mix(0.8, 1.0, 0.5 + 0.5 * n.y) + uLightColor * diffuse;
}
// Half-way between the directions to the sun and to the eye (not of unit length).
vec3 halfway(vec3 world) {
    return normalize(uCameraPosition - world) - uLightDirection;
}
// The highlight added over the lit colour, worked out in full.
vec3 highlight(vec3 normal, vec3 world) {
    vec3 n = normalize(normal);
    float facing = dot(n, -uLightDirection);
    return facing > 0.0 ? uLightColor * kShine * pow(max(dot(n, normalize(halfway(world))), 0.0), 40.0)
                        : vec3(0.0);
}
// A soft shoulder instead of clipping, so that a brightly lit floor keeps its tint.
vec3 shoulder(vec3 color) {
    vec3 over = max(color - 0.85, 0.0);
    return color - over + 0.15 * (1.0 - exp(-over / 0.15));
}
)";

// Rounded surfaces: sun and sky change slowly across a triangle, so they are worked out at the
// corners and blended, as on the flat ones; only the highlight, which is small and sharp, is worked out
// per pixel, from the normal and the half-way direction blended between the corners. Its power of 40 is
// made of five squarings and a product, which a software renderer runs far faster than pow().
constexpr const char* kPixelVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
out vec3 vLit;
out vec3 vNormal;
out vec3 vHalfway;
out vec2 vUv;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec3 normal = mat3(uModel) * aNormal;  // objects scale evenly, so this keeps normals at right angles
    vLit = sunAndSky(normal);
    vNormal = normal;
    vHalfway = halfway(world.xyz);
    vUv = aUv;
    gl_Position = uViewProjection * world;
}
)";

constexpr const char* kPixelFragment = R"(
in vec3 vLit;
in vec3 vNormal;
in vec3 vHalfway;
in vec2 vUv;
uniform sampler2D uBaseMap;
uniform vec4 uBaseColor;
uniform vec2 uUvOffset;
uniform float uOpaque;
uniform bool uLit;
out vec4 fragColor;
void main() {
#ifdef PLAIN
    vec4 base = uBaseColor;
#else
    vec4 base = uBaseColor * texture(uBaseMap, vUv + uUvOffset);
#endif
    float alpha = mix(base.a, 1.0, uOpaque);
    if (!uLit) {
        fragColor = vec4(base.rgb, alpha);
        return;
    }
    vec3 n = normalize(vNormal);
    float towards = max(dot(n, normalize(vHalfway)), 0.0);
    float p2 = towards * towards;
    float p4 = p2 * p2;
    float p8 = p4 * p4;
    float p32 = p8 * p8;
    p32 *= p32;
    float specular = dot(n, uLightDirection) < 0.0 ? kShine * p32 * p8 : 0.0;
    fragColor = vec4(shoulder(base.rgb * vLit + uLightColor * specular), alpha);
}
)";

// Faceted surfaces (the floor, the walls, the panels, boxes) have one normal a face, so sun and sky
// light each face the same at every pixel and are worked out once a corner. Only the highlight changes
// across a face, and on flat ones it is all but nothing. Without a picture (PLAIN) the whole colour is worked
// out at the corners and a pixel only takes it. Most of the screen is flat, and on a software renderer every
// pixel's work counts.
constexpr const char* kVertexLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform vec4 uBaseColor;
uniform bool uLit;
#ifdef PLAIN
out vec3 vColor;
#else
out vec3 vLit;
out vec3 vHighlight;
out vec2 vUv;
#endif
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec3 normal = mat3(uModel) * aNormal;
    vec3 lit = uLit ? sunAndSky(normal) : vec3(1.0);
    vec3 shine = uLit ? highlight(normal, world.xyz) : vec3(0.0);
#ifdef PLAIN
    vec3 color = uBaseColor.rgb * lit + shine;
    vColor = uLit ? shoulder(color) : color;
#else
    vLit = lit;
    vHighlight = shine;
    vUv = aUv;
#endif
    gl_Position = uViewProjection * world;
}
)";

constexpr const char* kVertexLitFragment = R"(
uniform sampler2D uBaseMap;
uniform vec4 uBaseColor;
uniform vec2 uUvOffset;
uniform float uOpaque;
uniform bool uLit;
#ifdef PLAIN
in vec3 vColor;
#else
in vec3 vLit;
in vec3 vHighlight;
in vec2 vUv;
#endif
out vec4 fragColor;
void main() {
    float alpha = mix(uBaseColor.a, 1.0, uOpaque);
#ifdef PLAIN
    fragColor = vec4(vColor, alpha);
#else
    vec4 base = uBaseColor * texture(uBaseMap, vUv + uUvOffset);
    vec3 color = base.rgb * vLit + vHighlight;
    fragColor = vec4(uLit ? shoulder(color) : color, mix(base.a, 1.0, uOpaque));
#endif
}
)";

std::string source(const char* defines, const char* body) {
    return std::string("#version 300 es\nprecision highp float;\n") + defines + kLighting + body;
}

constexpr float kAmbient = 0.42f;
constexpr float kSunShare = 0.85f;     // of the light's colour, so that sun and sky together stay near 1
constexpr float kOverlayDepth = 0.5f;  // where the overlay's depth range ends and the room's begins

// The six planes of the view in world space, each facing inwards, for the matrix from world to clip
// space.
std::array<glm::vec4, 6> viewPlanes(const glm::mat4& viewProjection) {
    const glm::mat4 rows = glm::transpose(viewProjection);
    std::array<glm::vec4, 6> planes;
    for (int axis = 0; axis < 3; ++axis) {
        const auto plane = static_cast<std::size_t>(axis) * 2;
        planes[plane] = rows[3] + rows[axis];
        planes[plane + 1] = rows[3] - rows[axis];
    }
    return planes;
}

// Whether anything of the mesh can be in the view. One wholly beside, above or behind it would cost a
// software renderer all of its corners' work for no pixel.
bool inView(const std::array<glm::vec4, 6>& planes, const glm::mat4& model,
            const GpuResources::MeshBuffers& mesh) {
    const glm::vec3 centre(model * glm::vec4(mesh.centre, 1.0f));
    const float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                  glm::length(glm::vec3(model[2]))});
    const float radius = mesh.radius * scale;
    return std::all_of(planes.begin(), planes.end(), [&](const glm::vec4& plane) {
        return glm::dot(glm::vec3(plane), centre) + plane.w >= -radius * glm::length(glm::vec3(plane));
    });
}

// The active objects of the 3D scene. A canvas and what it holds are the interface's, drawn over the
// scene by themselves: its lists may hold thousands of objects and nothing of the scene.
void forEachActive(Object& object, const std::function<void(Object&)>& visit) {
    if (!object.activeSelf() || object.destroyed() || object.getComponent<Canvas>()) {
        return;
    }
    visit(object);
    for (const auto& child : object.children()) {
        forEachActive(*child, visit);
    }
}

}  // namespace

// The camera and the light, the same for every surface of a frame.
struct SceneDrawer::Frame {
    glm::mat4 viewProjection;
    std::array<glm::vec4, 6> planes;
    glm::vec3 eye;
    glm::vec3 lightDirection{0.0f, -1.0f, 0.0f};
    glm::vec3 lightColor{0.0f};
    bool lit = false;
};

bool SceneDrawer::build(Shading& shading, const char* defines, const char* vertex, const char* fragment,
                        std::string& error) {
    shading.program =
        GlProgram::build(source(defines, vertex).c_str(), source(defines, fragment).c_str(), error);
    if (!shading.program) {
        return false;
    }
    const GlProgram& p = *shading.program;
    shading.model = p.uniform("uModel");
    shading.viewProjection = p.uniform("uViewProjection");
    shading.baseColor = p.uniform("uBaseColor");
    shading.uvOffset = p.uniform("uUvOffset");
    shading.lightDirection = p.uniform("uLightDirection");
    shading.lightColor = p.uniform("uLightColor");
    shading.ambient = p.uniform("uAmbient");
    shading.cameraPosition = p.uniform("uCameraPosition");
    shading.opaque = p.uniform("uOpaque");
    shading.lit = p.uniform("uLit");
    shading.baseMap = p.uniform("uBaseMap");
    return true;
}

std::unique_ptr<SceneDrawer> SceneDrawer::create(std::string& error) {
    std::unique_ptr<SceneDrawer> drawer(new SceneDrawer());
    if (!build(drawer->perPixel_, "", kPixelVertex, kPixelFragment, error) ||
        !build(drawer->perPixelPlain_, "#define PLAIN\n", kPixelVertex, kPixelFragment, error) ||
        !build(drawer->perCorner_, "", kVertexLitVertex, kVertexLitFragment, error) ||
        !build(drawer->perCornerPlain_, "#define PLAIN\n", kVertexLitVertex, kVertexLitFragment, error)) {
        return nullptr;
    }
    return drawer;
}

SceneDrawer::~SceneDrawer() = default;

void SceneDrawer::setUp(const Shading& shading, const Frame& frame) const {
    shading.program->use();
    gl().UniformMatrix4fv(shading.viewProjection, 1, GL_FALSE, glm::value_ptr(frame.viewProjection));
    gl().Uniform3f(shading.lightDirection, frame.lightDirection.x, frame.lightDirection.y,
                   frame.lightDirection.z);
    gl().Uniform3f(shading.lightColor, frame.lightColor.x, frame.lightColor.y, frame.lightColor.z);
    gl().Uniform3f(shading.ambient, kAmbient, kAmbient, kAmbient);
    gl().Uniform1i(shading.lit, frame.lit ? 1 : 0);
    gl().Uniform3f(shading.cameraPosition, frame.eye.x, frame.eye.y, frame.eye.z);
    gl().Uniform1i(shading.baseMap, 0);
}

void SceneDrawer::draw(Engine& engine, const Camera& camera, glm::ivec2 size, GpuResources& gpu,
                       QuadBatch& quads, const std::shared_ptr<const FontAtlas>& font) {
    const float aspect = static_cast<float>(size.x) / static_cast<float>(std::max(size.y, 1));
    Frame frame;
    frame.viewProjection = camera.projectionMatrix(aspect) * camera.viewMatrix();
    frame.planes = viewPlanes(frame.viewProjection);
    frame.eye = camera.transform().position();
    const Light* light = engine.find<Light>();
    frame.lit = light && light->enabled();
    if (frame.lit) {
        frame.lightDirection = light->direction();
        frame.lightColor = glm::vec3(light->color) * light->intensity * kSunShare;
    }
    for (const Shading* shading : {&perPixel_, &perPixelPlain_, &perCorner_, &perCornerPlain_}) {
        setUp(*shading, frame);
    }
    gl().ActiveTexture(GL_TEXTURE0);

    gl().Enable(GL_DEPTH_TEST);
    gl().DepthFunc(GL_LEQUAL);
    gl().Enable(GL_CULL_FACE);
    gl().CullFace(GL_BACK);
    gl().FrontFace(GL_CW);  // the meshes' front faces turn clockwise on the screen
    gl().BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    // The room takes the far half of the depth range and the overlay layer the near half: the overlay
    // then lies in front of everything in the room without a second clear of the depth buffer.
    gl().DepthRangef(kOverlayDepth, 1.0f);

    Bound bound;
    bool labelsDrawn = false;
    for (const DrawList::Item& item : DrawList::collect(engine, camera)) {
        if (item.overlay && !labelsDrawn) {
            drawLabels(engine, frame.viewProjection, gpu, quads, font);
            labelsDrawn = true;
            bound = Bound{};  // the labels drew with a program and state of their own
            gl().DepthRangef(0.0f, kOverlayDepth);
        }
        const GpuResources::MeshBuffers& mesh = gpu.mesh(item.renderer->mesh);
        if (inView(frame.planes, item.model, mesh)) {
            drawItem(item, mesh, gpu, bound);
        }
    }
    gl().BindVertexArray(0);
    if (!labelsDrawn) {
        drawLabels(engine, frame.viewProjection, gpu, quads, font);
    }
    gl().DepthRangef(0.0f, 1.0f);
    gl().DepthMask(GL_TRUE);
    gl().Disable(GL_BLEND);
    gl().Disable(GL_CULL_FACE);
    gl().Disable(GL_DEPTH_TEST);
}

void SceneDrawer::drawItem(const DrawList::Item& item, const GpuResources::MeshBuffers& mesh,
                           GpuResources& gpu, Bound& bound) {
    const std::shared_ptr<Texture> picture = item.material->texture(Material::kBaseMap);
    const Shading& shading =
        mesh.faceted ? (picture ? perCorner_ : perCornerPlain_) : (picture ? perPixel_ : perPixelPlain_);
    if (bound.shading != &shading) {
        shading.program->use();
        bound.shading = &shading;
    }
    const bool transparent = item.material->transparent();
    if (bound.blend != static_cast<int>(transparent)) {
        if (transparent) {
            gl().Enable(GL_BLEND);
        } else {
            gl().Disable(GL_BLEND);
        }
        gl().DepthMask(transparent ? GL_FALSE : GL_TRUE);
        bound.blend = static_cast<int>(transparent);
    }
    const Color base = item.material->color(Material::kBaseColor);
    const glm::vec2 offset = item.material->textureOffset(Material::kBaseMap);
    gl().UniformMatrix4fv(shading.model, 1, GL_FALSE, glm::value_ptr(item.model));
    gl().Uniform4f(shading.baseColor, base.x, base.y, base.z, base.w);
    gl().Uniform2f(shading.uvOffset, offset.x, offset.y);
    gl().Uniform1f(shading.opaque, transparent ? 0.0f : 1.0f);
    const unsigned texture = gpu.texture(picture);
    // The plain white stand-in needs no filtering, which costs a software renderer dearly.
    const unsigned sampler = picture ? gpu.repeatSampler() : gpu.plainSampler();
    if (bound.texture != texture) {
        gl().BindTexture(GL_TEXTURE_2D, texture);
        bound.texture = texture;
    }
    if (bound.sampler != sampler) {
        gl().BindSampler(0, sampler);
        bound.sampler = sampler;
    }
    if (bound.vertexArray != mesh.vertexArray) {
        gl().BindVertexArray(mesh.vertexArray);
        bound.vertexArray = mesh.vertexArray;
    }
    gl().DrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
}

// Added before the glyphs, so that the text, drawn later at the same depth, shows on it.
void SceneDrawer::addPlate(const Label3D& label, const TextBlock& block, const glm::mat4& model,
                           GpuResources& gpu, QuadBatch& quads) {
    const glm::vec2 margin(std::max(0.0f, label.plateMargin));
    const glm::vec2 low = block.bounds.min - margin;
    const glm::vec2 high = block.bounds.max() + margin;
    const glm::vec2 corners[4] = {low, {high.x, low.y}, high, {low.x, high.y}};
    std::array<QuadBatch::Vertex, 4> v;
    for (std::size_t i = 0; i < 4; ++i) {
        const glm::vec4 at = model * glm::vec4(corners[i], 0.0f, 1.0f);
        v[i] = {glm::vec3(at), {0.0f, 0.0f}, label.plateColor};
    }
    quads.add(gpu.texture(nullptr), gpu.plainSampler(), v);
}

void SceneDrawer::drawLabels(Engine& engine, const glm::mat4& viewProjection, GpuResources& gpu,
                             QuadBatch& quads, const std::shared_ptr<const FontAtlas>& font) {
    if (!font) {
        return;
    }
    const unsigned texture = gpu.font(font);
    for (const auto& root : engine.roots()) {
        forEachActive(*root, [&](Object& object) {
            const Label3D* label = object.getComponent<Label3D>();
            if (!label || !label->enabled()) {
                return;
            }
            const TextBlock block =
                TextLayout::layout(*font, label->runs(), label->fontSize, Rect{}, label->alignment);
            const glm::mat4 model = object.transform().localToWorld();
            if (label->plateColor.w > 0.0f && !block.glyphs.empty()) {
                addPlate(*label, block, model, gpu, quads);
            }
            for (const PlacedGlyph& g : block.glyphs) {
                std::array<QuadBatch::Vertex, 4> v;
                const auto corners = TextLayout::corners(g, block, label->gradient());
                for (std::size_t i = 0; i < 4; ++i) {
                    const glm::vec4 at = model * glm::vec4(corners[i].position, 0.0f, 1.0f);
                    v[i] = {glm::vec3(at), corners[i].uv, corners[i].color};
                }
                quads.add(texture, gpu.clampSampler(), v);
            }
        });
    }
    gl().Enable(GL_BLEND);
    gl().Disable(GL_CULL_FACE);
    gl().DepthMask(GL_FALSE);
    quads.flush(viewProjection);
    gl().Enable(GL_CULL_FACE);
}

}  // namespace engine
