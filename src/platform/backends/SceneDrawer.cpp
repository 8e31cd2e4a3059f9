#include "platform/backends/SceneDrawer.h"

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
#include "platform/ui/Label3D.h"

namespace engine {

namespace {

constexpr const char* kVertexShader = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(uModel) * aNormal;  // objects scale evenly, so this keeps normals at right angles
    vUv = aUv;
    gl_Position = uViewProjection * world;
}
)";

// Toy-like plastic: the base colour lit by the sun and by a sky that is brighter above than below,
// with a small highlight that shows the shape of rounded pieces.
constexpr const char* kFragmentShader = R"(#version 300 es
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform sampler2D uBaseMap;
uniform vec4 uBaseColor;
uniform vec2 uUvOffset;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform float uOpaque;
uniform bool uLit;
out vec4 fragColor;
void main() {
    vec4 base = uBaseColor * texture(uBaseMap, vUv + uUvOffset);
    float alpha = mix(base.a, 1.0, uOpaque);
    if (!uLit) {
        fragColor = vec4(base.rgb, alpha);
        return;
    }
    vec3 n = normalize(vNormal);
    vec3 toLight = -uLightDirection;
    float diffuse = max(dot(n, toLight), 0.0);
    vec3 ambient = uAmbient * mix(0.8, 1.0, 0.5 + 0.5 * n.y);
    vec3 toEye = normalize(uCameraPosition - vWorld);
    float specular = diffuse > 0.0 ? 0.15 * pow(max(dot(n, normalize(toLight + toEye)), 0.0), 40.0) : 0.0;
    vec3 color = base.rgb * (ambient + uLightColor * diffuse) + uLightColor * specular;
    // A soft shoulder instead of clipping, so that a brightly lit floor keeps its tint.
    vec3 over = max(color - 0.85, 0.0);
    color = color - over + 0.15 * (1.0 - exp(-over / 0.15));
    fragColor = vec4(color, alpha);
}
)";

constexpr float kAmbient = 0.42f;
constexpr float kSunShare = 0.85f;  // of the light's colour, so that sun and sky together stay near 1

void forEachActive(Object& object, const std::function<void(Object&)>& visit) {
    if (!object.activeSelf() || object.destroyed()) {
        return;
    }
    visit(object);
    for (const auto& child : object.children()) {
        forEachActive(*child, visit);
    }
}

}  // namespace

std::unique_ptr<SceneDrawer> SceneDrawer::create(std::string& error) {
    std::unique_ptr<SceneDrawer> drawer(new SceneDrawer());
    drawer->lit_ = GlProgram::build(kVertexShader, kFragmentShader, error);
    if (!drawer->lit_) {
        return nullptr;
    }
    const GlProgram& p = *drawer->lit_;
    drawer->u_ = {p.uniform("uModel"),    p.uniform("uViewProjection"), p.uniform("uBaseColor"),
                  p.uniform("uUvOffset"), p.uniform("uLightDirection"), p.uniform("uLightColor"),
                  p.uniform("uAmbient"),  p.uniform("uCameraPosition"), p.uniform("uOpaque"),
                  p.uniform("uLit"),      p.uniform("uBaseMap")};
    return drawer;
}

SceneDrawer::~SceneDrawer() = default;

void SceneDrawer::draw(Engine& engine, const Camera& camera, glm::ivec2 size, GpuResources& gpu,
                       QuadBatch& quads, const std::shared_ptr<const FontAtlas>& font) {
    const float aspect = static_cast<float>(size.x) / static_cast<float>(std::max(size.y, 1));
    const glm::mat4 viewProjection = camera.projectionMatrix(aspect) * camera.viewMatrix();
    const glm::vec3 eye = camera.transform().position();

    glm::vec3 lightDirection(0.0f, -1.0f, 0.0f);
    glm::vec3 lightColor(0.0f);
    const Light* light = engine.find<Light>();
    const bool lit = light && light->enabled();
    if (lit) {
        lightDirection = light->direction();
        lightColor = glm::vec3(light->color) * light->intensity * kSunShare;
    }

    lit_->use();
    gl().UniformMatrix4fv(u_.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    gl().Uniform3f(u_.lightDirection, lightDirection.x, lightDirection.y, lightDirection.z);
    gl().Uniform3f(u_.lightColor, lightColor.x, lightColor.y, lightColor.z);
    gl().Uniform3f(u_.ambient, kAmbient, kAmbient, kAmbient);
    gl().Uniform1i(u_.lit, lit ? 1 : 0);
    gl().Uniform3f(u_.cameraPosition, eye.x, eye.y, eye.z);
    gl().Uniform1i(u_.baseMap, 0);
    gl().ActiveTexture(GL_TEXTURE0);

    gl().Enable(GL_DEPTH_TEST);
    gl().DepthFunc(GL_LEQUAL);
    gl().Enable(GL_CULL_FACE);
    gl().CullFace(GL_BACK);
    gl().FrontFace(GL_CW);  // the meshes' front faces turn clockwise on the screen
    gl().BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);

    bool labelsDrawn = false;
    for (const DrawList::Item& item : DrawList::collect(engine, camera)) {
        if (item.overlay && !labelsDrawn) {
            drawLabels(engine, viewProjection, gpu, quads, font);
            labelsDrawn = true;
            lit_->use();  // the labels drew with a program of their own
            gl().DepthMask(GL_TRUE);
            gl().Clear(GL_DEPTH_BUFFER_BIT);
        }
        drawItem(item, gpu);
    }
    gl().BindVertexArray(0);
    if (!labelsDrawn) {
        drawLabels(engine, viewProjection, gpu, quads, font);
    }
    gl().DepthMask(GL_TRUE);
    gl().Disable(GL_BLEND);
    gl().Disable(GL_CULL_FACE);
    gl().Disable(GL_DEPTH_TEST);
}

void SceneDrawer::drawItem(const DrawList::Item& item, GpuResources& gpu) {
    const bool transparent = item.material->transparent();
    if (transparent) {
        gl().Enable(GL_BLEND);
    } else {
        gl().Disable(GL_BLEND);
    }
    gl().DepthMask(transparent ? GL_FALSE : GL_TRUE);
    const Color base = item.material->color(Material::kBaseColor);
    const glm::vec2 offset = item.material->textureOffset(Material::kBaseMap);
    gl().UniformMatrix4fv(u_.model, 1, GL_FALSE, glm::value_ptr(item.model));
    gl().Uniform4f(u_.baseColor, base.x, base.y, base.z, base.w);
    gl().Uniform2f(u_.uvOffset, offset.x, offset.y);
    gl().Uniform1f(u_.opaque, transparent ? 0.0f : 1.0f);
    const std::shared_ptr<Texture> picture = item.material->texture(Material::kBaseMap);
    gl().BindTexture(GL_TEXTURE_2D, gpu.texture(picture));
    // The plain white stand-in needs no filtering, which costs a software renderer dearly.
    gl().BindSampler(0, picture ? gpu.repeatSampler() : gpu.plainSampler());
    const GpuResources::MeshBuffers& mesh = gpu.mesh(item.renderer->mesh);
    gl().BindVertexArray(mesh.vertexArray);
    gl().DrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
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
