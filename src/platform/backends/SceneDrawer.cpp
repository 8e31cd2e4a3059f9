#include "platform/backends/SceneDrawer.h"

#include <algorithm>
#include <array>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <limits>
#include <optional>

#include "platform/backends/FontAtlas.h"
#include "platform/backends/GlApi.h"
#include "platform/backends/GlProgram.h"
#include "platform/backends/GpuResources.h"
#include "platform/backends/QuadBatch.h"
#include "platform/backends/ShadowMap.h"
#include "platform/backends/TextLayout.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label3D.h"

namespace engine {

namespace {

// Toy-like plastic, lit in linear light: the base colour (display-encoded, as authored) is decoded,
// lit by the sun (or the night's lamp), a sky that is brighter above than below, a soft fill from the
// eye's side and a rim along the silhouette that lifts it from the wall; a small highlight shows the
// shape of rounded pieces. The sum passes a gentle shoulder, so that a brightly lit floor keeps its
// tint, and is encoded for the display. At night the lamp lights a pool round the toy and fades
// towards the room. Shared by both ways of drawing a surface below, so that they light alike.
constexpr const char* kLighting = R"(
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
uniform vec3 uFillDirection;
uniform vec3 uFillColor;
uniform vec3 uRimColor;
uniform vec3 uCameraPosition;
uniform vec3 uPool;  // centre x and z, and the radius where it has faded out
uniform float uPoolOutside;  // what of the lamp reaches beyond the pool
// 1: the bound of the loops of sunlit() that run once. A software renderer leaves a loop for a block
// of pixels as soon as all of them have, where it would work out both ways of an if for all of them.
uniform highp int uOnce;
const float kShine = 0.15;  // the brightest highlight, over the sun's colour
vec3 decode(vec3 c) {
    return c * (c * (c * 0.305306011 + 0.682171111) + 0.012522878);
}
// c to the power 1 / 2.2, within half a step of 8 bits from 0 to 1, from square roots, which cost a
// software renderer a fraction of what pow() does.
vec3 encode(vec3 c) {
    vec3 root = sqrt(c);
    vec3 fourth = sqrt(root);
    return 0.887947371 * root + 0.188023444 * fourth - 0.043049048 * sqrt(fourth) - 0.033238263 * c;
}
vec3 shoulder(vec3 c) {
    vec3 over = max(c - 0.8, 0.0);
    return c - over + 0.2 * (1.0 - exp(-over / 0.2));
}
// The light that reaches a surface whatever the sun does.
vec3 ambient(vec3 normal, vec3 world) {
    vec3 n = normalize(normal);
    vec3 sky = mix(uGroundColor, uSkyColor, 0.5 + 0.5 * n.y);
    vec3 fill = uFillColor * max(dot(n, -uFillDirection), 0.0);
    float edge = 1.0 - max(dot(n, normalize(uCameraPosition - world)), 0.0);
    edge *= edge;
    return sky + fill + uRimColor * edge * edge;
}
vec3 sun(vec3 normal) {
    return uLightColor * max(dot(normalize(normal), -uLightDirection), 0.0);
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
)";

// How much of the sun reaches a pixel: at night (POOL) the lamp's pool, which by day would cost every
// pixel its sums for a constant 1, and with SHADOWED the shadow map, read once, filtered between its
// texels for a soft edge; the floor (FLOOR) reads its shade instead, which the map left softened.
// Outside the map (or the shade) nothing is shadowed. The read is a loop run once (see uOnce) that a
// software renderer skips for blocks of pixels wholly outside, as most of the floor is. The floor's
// place in its shade comes in as the others' place in the map does, depth and all: a software
// renderer builds the code that sets up a triangle's inputs anew at every start for each layout of
// them, and the floor then shares the shadowed surfaces'.
constexpr const char* kSunlit = R"(
#ifdef SHADOWED
uniform highp sampler2DShadow uShadowMap;
#endif
#ifdef FLOOR
uniform sampler2D uFloorShade;
#endif
#if defined(SHADOWED) || defined(FLOOR)
in vec3 vShadow;
#endif
#ifdef POOL
in vec2 vGround;
#endif
float sunlit() {
#ifdef POOL
    float lit = mix(1.0, uPoolOutside, smoothstep(0.25 * uPool.z, uPool.z, length(vGround - uPool.xy)));
#else
    float lit = 1.0;
#endif
#if defined(SHADOWED) || defined(FLOOR)
    vec3 p = vShadow;
    bool inside = p.x > 0.0 && p.x < 1.0 && p.y > 0.0 && p.y < 1.0 && p.z < 1.0;
    for (int once = 0; once < uOnce && inside; ++once) {
#ifdef FLOOR
        lit *= texture(uFloorShade, p.xy).r;
#else
        lit *= texture(uShadowMap, p);
#endif
    }
#endif
    return lit;
}
)";

// Where a vertex stands for the pool and the shadow map (or the floor's shade, its depth the height
// over the shade, 0 on the floor: a constant would be folded into the fragment shader, which would then
// take inputs of another layout). The point read in the map is moved a little out along the normal, so
// that a surface never shadows itself where the map's texels step across it.
constexpr const char* kPlace = R"(
#ifdef SHADOWED
uniform mat4 uShadowMatrix;
uniform float uNormalOffset;
#endif
#ifdef FLOOR
uniform vec4 uShadeArea;  // the shade's lowest x and z, and one over its size each way
uniform float uShadeHeight;
#endif
#if defined(SHADOWED) || defined(FLOOR)
out vec3 vShadow;
#endif
#ifdef POOL
out vec2 vGround;
#endif
void place(vec3 world, vec3 normal) {
#ifdef POOL
    vGround = world.xz;
#endif
#ifdef SHADOWED
    vShadow = (uShadowMatrix * vec4(world + normalize(normal) * uNormalOffset, 1.0)).xyz;
#endif
#ifdef FLOOR
    vShadow = vec3((world.xz - uShadeArea.xy) * uShadeArea.zw, world.y - uShadeHeight);
#endif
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
out vec3 vAmbient;
out vec3 vSun;
out vec3 vNormal;
out vec3 vHalfway;
out vec2 vUv;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec3 normal = mat3(uModel) * aNormal;  // objects scale evenly, so this keeps normals at right angles
    vAmbient = ambient(normal, world.xyz);
    vSun = sun(normal);
    vNormal = normal;
    vHalfway = halfway(world.xyz);
    vUv = aUv;
    place(world.xyz, normal);
    gl_Position = uViewProjection * world;
}
)";

constexpr const char* kPixelFragment = R"(
in vec3 vAmbient;
in vec3 vSun;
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
    float lit = sunlit();
    vec3 color = decode(base.rgb) * (vAmbient + vSun * lit) + uLightColor * (specular * lit);
    fragColor = vec4(encode(shoulder(color)), alpha);
}
)";

// Faceted surfaces (the floor, the walls, the panels) have one normal a face, so sun and sky light
// each face the same at every pixel and are worked out once a corner. Only the highlight changes
// across a face, and on flat ones it is all but nothing. Without a picture (PLAIN) the whole colour is
// worked out at the corners, once in the sun and once out of it, and a pixel only blends the two by
// how much sun reaches it. Most of the screen is flat, and on a software renderer every pixel's work
// counts.
constexpr const char* kVertexLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform vec4 uBaseColor;
uniform bool uLit;
#ifdef PLAIN
out vec3 vShaded;
out vec3 vSunlit;
#else
out vec3 vAmbient;
out vec3 vSun;
out vec3 vHighlight;
out vec2 vUv;
#endif
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec3 normal = mat3(uModel) * aNormal;
    vec3 around = ambient(normal, world.xyz);
    vec3 direct = sun(normal);
    vec3 shine = highlight(normal, world.xyz);
#ifdef PLAIN
    vec3 albedo = decode(uBaseColor.rgb);
    vShaded = uLit ? encode(shoulder(albedo * around)) : uBaseColor.rgb;
    vSunlit = uLit ? encode(shoulder(albedo * (around + direct) + shine)) : uBaseColor.rgb;
#else
    vAmbient = around;
    vSun = direct;
    vHighlight = shine;
    vUv = aUv;
#endif
    place(world.xyz, normal);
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
in vec3 vShaded;
in vec3 vSunlit;
#else
in vec3 vAmbient;
in vec3 vSun;
in vec3 vHighlight;
in vec2 vUv;
#endif
out vec4 fragColor;
void main() {
#ifdef PLAIN
    fragColor = vec4(mix(vShaded, vSunlit, sunlit()), mix(uBaseColor.a, 1.0, uOpaque));
#else
    vec4 base = uBaseColor * texture(uBaseMap, vUv + uUvOffset);
    float alpha = mix(base.a, 1.0, uOpaque);
    if (!uLit) {
        fragColor = vec4(base.rgb, alpha);
        return;
    }
    float lit = sunlit();
    vec3 color = decode(base.rgb) * (vAmbient + vSun * lit) + vHighlight * lit;
    fragColor = vec4(encode(shoulder(color)), alpha);
#endif
}
)";

std::string source(const char* defines, const char* stage, const char* body) {
    return std::string("#version 300 es\nprecision highp float;\n") + defines + kLighting + stage + body;
}

// The day's light, in linear terms. The sun's colour is the light's own; these make the rest of it.
constexpr float kSunShare = 0.72f;
const glm::vec3 kSky(0.42f, 0.45f, 0.50f);
const glm::vec3 kGround(0.30f, 0.27f, 0.24f);
const glm::vec3 kFill(0.09f, 0.09f, 0.10f);
const glm::vec3 kRim(0.16f, 0.17f, 0.20f);
// The night: a warm lamp high over the toy on the player's side, so that what faces the player is lit
// and the shadows fall behind the pieces; its pool is bright out to a quarter of the shadow sphere's
// radius and fades to a glow at the radius. The sky, the ambient light and the rim take the night colour's
// mood over a deep blue.
const glm::vec3 kLampDirection = glm::normalize(glm::vec3(0.1f, -0.8f, 0.6f));
const glm::vec3 kLamp(1.05f, 0.88f, 0.66f);
constexpr float kPoolOutside = 0.12f;
const glm::vec3 kNightBlue(0.012f, 0.018f, 0.04f);
constexpr float kNightSky = 0.14f;     // of the mood
constexpr float kNightGround = 0.05f;  // of the mood
constexpr float kNightRim = 0.35f;     // of the mood
constexpr float kNightFill = 0.14f;    // of the lamp, from the eye's side
// The night's backdrop: the chosen colour, dimmed, darker towards the top of the screen.
constexpr float kBackdropTop = 0.3f;
constexpr float kBackdropBottom = 0.62f;
// Beyond the normal offset and the read's filter, in the map's own terms.
constexpr float kShadowMargin = 4.0f / static_cast<float>(ShadowMap::kSize);
constexpr float kOverlayDepth = 0.5f;  // where the overlay's depth range ends and the room's begins

glm::vec3 linear(glm::vec3 c) {
    return glm::pow(c, glm::vec3(2.2f));
}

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

// Whether anything of the mesh can lie in the shadow map's reach, and so be shadowed. A surface wholly
// beside it, or beyond its far end, is drawn by the shading without the map: the same colours for less
// work a pixel. The mesh's box is carried into the map, so that a wall, which is thin, is seen to stand
// beyond the map even where its sphere would reach into it.
bool inShadowMap(const glm::mat4& worldToMap, const glm::mat4& model, const GpuResources::MeshBuffers& mesh) {
    const glm::mat4 toMap = worldToMap * model;
    glm::vec3 low(std::numeric_limits<float>::max());
    glm::vec3 high(std::numeric_limits<float>::lowest());
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 side((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f,
                             (corner & 4) ? 1.0f : -1.0f);
        const glm::vec3 at(toMap * glm::vec4(mesh.centre + side * mesh.halfSize, 1.0f));
        low = glm::min(low, at);
        high = glm::max(high, at);
    }
    // A surface is looked up a little out along its normal, and filtered round that point.
    const float m = kShadowMargin;
    return high.x + m > 0.0f && low.x - m < 1.0f && high.y + m > 0.0f && low.y - m < 1.0f && low.z - m < 1.0f;
}

// How many pixels a unit of a mesh's own space spans on the screen where it comes nearest the eye, for
// `pixelsAtOne` pixels a world unit at a distance of one.
float pixelsPerUnit(const glm::mat4& viewProjection, float pixelsAtOne, const glm::mat4& model,
                    const GpuResources::MeshBuffers& mesh) {
    const float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                  glm::length(glm::vec3(model[2]))});
    const float distance = (viewProjection * model * glm::vec4(mesh.centre, 1.0f)).w;
    constexpr float kNearest = 1e-3f;
    return pixelsAtOne * scale / std::max(distance - mesh.radius * scale, kNearest);
}

// The room's floor: the first opaque surface that lies level and faces straight up, outside the
// overlay. It takes the shadows from the floor's shade rather than the map.
bool isFloor(const DrawList::Item& item, const GpuResources::MeshBuffers& mesh) {
    const glm::vec3 up = glm::normalize(glm::vec3(item.model[1]));
    return mesh.level && !item.overlay && !item.material->transparent() && up.y > 0.9999f &&
           std::abs(item.model[0].y) < 1e-4f && std::abs(item.model[2].y) < 1e-4f;
}

const DrawList::Item* findFloor(const std::vector<DrawList::Item>& items, GpuResources& gpu) {
    for (const DrawList::Item& item : items) {
        if (isFloor(item, gpu.mesh(item.renderer->mesh))) {
            return &item;
        }
    }
    return nullptr;
}

float floorHeight(const DrawList::Item& floor, GpuResources& gpu) {
    return (floor.model * glm::vec4(gpu.mesh(floor.renderer->mesh).centre, 1.0f)).y;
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
    float pixelsAtOne;  // of the screen a world unit spans at a distance of one
    std::array<glm::vec4, 6> planes;
    glm::vec3 eye;
    glm::vec3 lightDirection{0.0f, -1.0f, 0.0f};
    glm::vec3 lightColor{0.0f};
    glm::vec3 sky = kSky;
    glm::vec3 ground = kGround;
    glm::vec3 fillDirection{0.0f, 0.0f, 1.0f};
    glm::vec3 fill = kFill;
    glm::vec3 rim = kRim;
    glm::vec3 pool{0.0f, 0.0f, 1.0f};
    float poolOutside = 1.0f;
    bool lit = false;
    bool night = false;
    // The shadow sphere, when the light casts shadows this frame.
    std::optional<std::pair<glm::vec3, float>> shadowed;
    glm::mat4 shadowMatrix{1.0f};
    // Where the floor's shade lies, when the floor reads it this frame.
    std::optional<ShadowMap::FloorShade> floorShade;
};

bool SceneDrawer::build(Shading& shading, int kind, std::string& error) {
    std::string defines = (kind & kShadowed) ? "#define SHADOWED\n" : "";
    if (kind & kFloor) {
        defines += "#define FLOOR\n";
    }
    if (kind & kPlain) {
        defines += "#define PLAIN\n";
    }
    if (kind & kPool) {
        defines += "#define POOL\n";
    }
    const bool perCorner = (kind & kPerCorner) != 0;
    const std::string vertexSource =
        source(defines.c_str(), kPlace, perCorner ? kVertexLitVertex : kPixelVertex);
    const std::string fragmentSource =
        source(defines.c_str(), kSunlit, perCorner ? kVertexLitFragment : kPixelFragment);
    shading.program = GlProgram::build(vertexSource.c_str(), fragmentSource.c_str(), error);
    if (!shading.program) {
        return false;
    }
    const GlProgram& p = *shading.program;
    shading.model = p.uniform("uModel");
    shading.baseColor = p.uniform("uBaseColor");
    shading.uvOffset = p.uniform("uUvOffset");
    shading.opaque = p.uniform("uOpaque");
    return true;
}

const SceneDrawer::Shading* SceneDrawer::shading(int kind, const Frame& frame, Log& log) {
    Shading& shading = shadings_[static_cast<std::size_t>(kind)];
    if (!shading.program && !shading.failed) {
        std::string error;
        if (!build(shading, kind, error)) {
            shading.failed = true;
            log.error("some surfaces of the scene cannot be drawn: " + error);
        } else {
            setUp(shading, frame);
        }
    }
    return shading.program ? &shading : nullptr;
}

ShadowMap* SceneDrawer::shadowMap(Log& log) {
    if (!shadows_ && !shadowsFailed_) {
        std::string error;
        shadows_ = ShadowMap::create(error);
        if (!shadows_) {
            shadowsFailed_ = true;
            log.error("the scene is drawn without shadows: " + error);
        }
    }
    return shadows_.get();
}

SceneDrawer::SceneDrawer() = default;

SceneDrawer::~SceneDrawer() = default;

void SceneDrawer::setUp(const Shading& shading, const Frame& frame) {
    const GlProgram& p = *shading.program;
    p.use();
    const auto vec3 = [&](const char* name, glm::vec3 v) { gl().Uniform3f(p.uniform(name), v.x, v.y, v.z); };
    gl().UniformMatrix4fv(p.uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(frame.viewProjection));
    vec3("uLightDirection", frame.lightDirection);
    vec3("uLightColor", frame.lightColor);
    vec3("uSkyColor", frame.sky);
    vec3("uGroundColor", frame.ground);
    vec3("uFillDirection", frame.fillDirection);
    vec3("uFillColor", frame.fill);
    vec3("uRimColor", frame.rim);
    vec3("uCameraPosition", frame.eye);
    vec3("uPool", frame.pool);
    gl().Uniform1f(p.uniform("uPoolOutside"), frame.poolOutside);
    gl().Uniform1i(p.uniform("uOnce"), 1);
    gl().Uniform1i(p.uniform("uLit"), frame.lit ? 1 : 0);
    gl().Uniform1i(p.uniform("uBaseMap"), 0);
    if (frame.shadowed) {
        const float texel = 2.0f * frame.shadowed->second / static_cast<float>(ShadowMap::kSize);
        gl().UniformMatrix4fv(p.uniform("uShadowMatrix"), 1, GL_FALSE, glm::value_ptr(frame.shadowMatrix));
        gl().Uniform1f(p.uniform("uNormalOffset"), ShadowMap::kNormalOffset * texel);
        gl().Uniform1i(p.uniform("uShadowMap"), 1);
    }
    if (frame.floorShade) {
        const ShadowMap::FloorShade& shade = *frame.floorShade;
        const glm::vec2 across = 1.0f / (shade.high - shade.low);
        gl().Uniform4f(p.uniform("uShadeArea"), shade.low.x, shade.low.y, across.x, across.y);
        gl().Uniform1f(p.uniform("uShadeHeight"), shade.height);
        gl().Uniform1i(p.uniform("uFloorShade"), 2);
    }
}

// The sun by day; at night the lamp, and the mood of the night's colour.
void SceneDrawer::light(const Light& light, const Camera& camera, bool detailed, Frame& frame) {
    frame.lit = true;
    frame.night = light.night;
    frame.fillDirection = camera.transform().forward();
    const bool shadowed = detailed && light.shadowRadius > 0.0f;
    const glm::vec3 centre = light.shadowCentre;
    if (!light.night) {
        frame.lightDirection = light.direction();
        frame.lightColor = linear(glm::vec3(light.color)) * light.intensity * kSunShare;
    } else {
        const glm::vec3 mood = linear(glm::vec3(camera.backgroundColor));
        frame.lightDirection = kLampDirection;
        frame.lightColor = kLamp;
        frame.sky = kNightBlue + mood * kNightSky;
        frame.ground = kNightBlue * 0.5f + mood * kNightGround;
        frame.fill = kLamp * kNightFill;
        frame.rim = kNightBlue * 2.0f + mood * kNightRim;
        frame.pool = glm::vec3(centre.x, centre.z, std::max(light.shadowRadius, 1.0f));
        frame.poolOutside = kPoolOutside;
    }
    if (shadowed) {
        frame.shadowed = std::pair{centre, light.shadowRadius};
        frame.shadowMatrix = ShadowMap::worldToMap(frame.lightDirection, centre, light.shadowRadius);
    }
}

void SceneDrawer::drawBackdrop(const Camera& camera, glm::ivec2 size, GpuResources& gpu, QuadBatch& quads) {
    const glm::vec3 colour(camera.backgroundColor);
    const Color top(colour * kBackdropTop, 1.0f);
    const Color bottom(colour * kBackdropBottom, 1.0f);
    const glm::vec2 s(size);
    quads.add(gpu.white(), gpu.plainSampler(),
              {QuadBatch::Vertex{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f}, bottom},
               QuadBatch::Vertex{{s.x, 0.0f, 0.0f}, {1.0f, 0.0f}, bottom},
               QuadBatch::Vertex{{s.x, s.y, 0.0f}, {1.0f, 1.0f}, top},
               QuadBatch::Vertex{{0.0f, s.y, 0.0f}, {0.0f, 1.0f}, top}});
    gl().Disable(GL_DEPTH_TEST);
    gl().Disable(GL_BLEND);
    gl().Disable(GL_CULL_FACE);
    gl().DepthMask(GL_FALSE);
    quads.flush(glm::ortho(0.0f, s.x, 0.0f, s.y, -1.0f, 1.0f));
    gl().DepthMask(GL_TRUE);
}

void SceneDrawer::draw(Engine& engine, const Camera& camera, glm::ivec2 size, bool detailed,
                       GpuResources& gpu, QuadBatch& quads, const std::shared_ptr<const FontAtlas>& font) {
    const float aspect = static_cast<float>(size.x) / static_cast<float>(std::max(size.y, 1));
    Frame frame;
    const glm::mat4 projection = camera.projectionMatrix(aspect);
    frame.viewProjection = projection * camera.viewMatrix();
    frame.pixelsAtOne = projection[1][1] * 0.5f * static_cast<float>(size.y);
    frame.planes = viewPlanes(frame.viewProjection);
    frame.eye = camera.transform().position();
    if (const Light* sun = engine.find<Light>(); sun && sun->enabled()) {
        light(*sun, camera, detailed, frame);
    }
    const std::vector<DrawList::Item> items = DrawList::collect(engine, camera);
    const DrawList::Item* floor = findFloor(items, gpu);
    if (frame.shadowed) {
        // The map has a framebuffer of its own, made with it; the scene's is bound again after it.
        GLint target = 0;
        GLint viewport[4] = {0, 0, 0, 0};
        gl().GetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
        gl().GetIntegerv(GL_VIEWPORT, viewport);
        if (ShadowMap* map = shadowMap(engine.log())) {
            const std::optional<float> height =
                floor ? std::optional(floorHeight(*floor, gpu)) : std::nullopt;
            map->render(items, frame.lightDirection, frame.shadowed->first, frame.shadowed->second, height,
                        gpu);
            frame.floorShade = map->floorShade();
        } else {
            frame.shadowed.reset();
        }
        gl().BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
        gl().Viewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    }
    if (frame.night) {
        drawBackdrop(camera, size, gpu, quads);
    }
    // Surfaces out of the shadow map's reach are drawn without it even when the light casts shadows.
    for (std::size_t kind = 0; kind < shadings_.size(); ++kind) {
        if (shadings_[kind].program && (frame.shadowed || !(kind & kShadowed)) &&
            (frame.floorShade || !(kind & kFloor))) {
            setUp(shadings_[kind], frame);
        }
    }
    if (frame.shadowed) {
        gl().ActiveTexture(GL_TEXTURE1);
        gl().BindTexture(GL_TEXTURE_2D, shadows_->texture());
        gl().BindSampler(1, 0);
    }
    if (frame.floorShade) {
        gl().ActiveTexture(GL_TEXTURE2);
        gl().BindTexture(GL_TEXTURE_2D, shadows_->shadeTexture());
        gl().BindSampler(2, 0);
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

    // In the list's order: sorted nearest first, so that the early depth test would skip what the toy
    // hides of the floor, the room measured slower on a software renderer, the toy hiding little.
    Bound bound;
    bool labelsDrawn = false;
    for (const DrawList::Item& item : items) {
        if (item.overlay && !labelsDrawn) {
            drawLabels(engine, frame.viewProjection, gpu, quads, font);
            labelsDrawn = true;
            bound = Bound{};  // the labels drew with a program and state of their own
            gl().DepthRangef(0.0f, kOverlayDepth);
        }
        const GpuResources::MeshBuffers& mesh = gpu.mesh(item.renderer->mesh);
        if (inView(frame.planes, item.model, mesh)) {
            const std::shared_ptr<Texture> picture = item.material->texture(Material::kBaseMap);
            // The floor reads its shade instead, and is flat.
            const bool shaded = frame.floorShade && &item == floor;
            // The first frame draws what lies out of the map's reach with the map too, which leaves
            // it lit: the ways without it cost less a pixel, but each is one more to build before the
            // player sees the room (a software renderer also builds the code that sets up its
            // triangles anew at every start), and is left to the frames after.
            const bool shadowed =
                frame.shadowed && (!drawn_ || inShadowMap(frame.shadowMatrix, item.model, mesh));
            const int kind = (shaded     ? kFloor
                              : shadowed ? kShadowed
                                         : 0) |
                             (mesh.faceted ? kPerCorner : 0) | (picture ? 0 : kPlain) |
                             (frame.night ? kPool : 0);
            if (const Shading* way = shading(kind, frame, engine.log())) {
                drawItem(item, gpu.mesh(seenMesh(item, mesh, frame)), picture, *way, gpu, bound);
            }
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
    drawn_ = true;
}

// The item's mesh, or the same round shape with the fewer steps it needs at its size on the screen.
std::shared_ptr<const Mesh> SceneDrawer::seenMesh(const DrawList::Item& item,
                                                  const GpuResources::MeshBuffers& mesh, const Frame& frame) {
    std::shared_ptr<const Mesh> fewer =
        item.renderer->mesh->seenAt(pixelsPerUnit(frame.viewProjection, frame.pixelsAtOne, item.model, mesh));
    return fewer ? fewer : item.renderer->mesh;
}

void SceneDrawer::drawItem(const DrawList::Item& item, const GpuResources::MeshBuffers& mesh,
                           const std::shared_ptr<Texture>& picture, const Shading& shading, GpuResources& gpu,
                           Bound& bound) {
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
