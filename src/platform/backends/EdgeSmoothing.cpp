#include "platform/backends/EdgeSmoothing.h"

#include "platform/backends/GlApi.h"
#include "platform/backends/GlProgram.h"

namespace engine {

namespace {

// One triangle that covers the screen, made from the vertex's number alone, at the depth asked for.
// It passes nothing on: a pixel finds its place from its own position, as the floor's shade does, so
// that a software renderer sets up the passes' triangles with the code it built for the shade's.
constexpr const char* kVertex = R"(#version 300 es
uniform float uDepth;
void main() {
    vec2 corner = vec2(float((gl_VertexID & 1) << 2), float((gl_VertexID & 2) << 1));
    gl_Position = vec4(corner - 1.0, uDepth, 1.0);
}
)";

// Brightness is measured on the stored (display-encoded) values, which step as the eye sees them. An
// edge is a step of more than kEdgeMin, or of kEdgeShare of the brightest neighbour, whichever is more:
// fainter steps are shading, not outlines, and are left alone. The neighbourhood is read texel by
// texel, which costs a software renderer less than a filtered read. Both passes share this test, so
// that the second runs exactly where the first left the picture to it.
constexpr const char* kCross = R"(#version 300 es
precision highp float;
uniform sampler2D uScene;
uniform vec2 uTexel;
out vec4 fragColor;
const float kEdgeMin = 0.05;
const float kEdgeShare = 0.12;

float luma(vec3 c) {
    return dot(c, vec3(0.299, 0.587, 0.114));
}
// The offset of a read must be a constant.
#define lumaBy(step) luma(texelFetchOffset(uScene, here, 0, step).rgb)

// A pixel and its four neighbours across its sides.
struct Cross {
    vec4 centre;
    float m, n, s, e, w;
    float range;
    bool edge;
};
Cross readCross(ivec2 here) {
    Cross c;
    c.centre = texelFetch(uScene, here, 0);
    c.m = luma(c.centre.rgb);
    c.n = lumaBy(ivec2(0, 1));
    c.s = lumaBy(ivec2(0, -1));
    c.e = lumaBy(ivec2(1, 0));
    c.w = lumaBy(ivec2(-1, 0));
    float hi = max(max(max(c.n, c.s), max(c.e, c.w)), c.m);
    float lo = min(min(min(c.n, c.s), min(c.e, c.w)), c.m);
    c.range = hi - lo;
    c.edge = c.range >= max(kEdgeMin, hi * kEdgeShare);
    return c;
}
)";

// The first pass copies every pixel off an edge and leaves the edges' pixels undrawn.
constexpr const char* kFlat = R"(
void main() {
    Cross c = readCross(ivec2(gl_FragCoord.xy));
    if (c.edge) {
        discard;
    }
    fragColor = c.centre;
}
)";

// The second pass draws only where the first did not. Along the edge the search walks until the mean
// across the edge leaves the edge's own mean by a quarter of the step; the steps grow, so a long edge
// is followed far for few reads.
constexpr const char* kEdge = R"(
uniform int uSearch;  // at most 8
const float kStride[8] = float[8](1.0, 1.0, 1.5, 2.0, 2.0, 3.0, 4.0, 8.0);

float lumaAt(vec2 uv) {
    return luma(textureLod(uScene, uv, 0.0).rgb);
}

void main() {
    ivec2 here = ivec2(gl_FragCoord.xy);
    vec2 uv = gl_FragCoord.xy * uTexel;
    Cross c = readCross(here);
    fragColor = c.centre;
    if (!c.edge) {
        return;
    }
    float m = c.m, n = c.n, s = c.s, e = c.e, w = c.w;
    float ne = lumaBy(ivec2(1, 1));
    float nw = lumaBy(ivec2(-1, 1));
    float se = lumaBy(ivec2(1, -1));
    float sw = lumaBy(ivec2(-1, -1));

    // Does the edge run level (brightness changes up and down) or upright?
    float acrossRows = 2.0 * abs(n + s - 2.0 * m) + abs(ne + se - 2.0 * e) + abs(nw + sw - 2.0 * w);
    float acrossColumns = 2.0 * abs(e + w - 2.0 * m) + abs(ne + nw - 2.0 * n) + abs(se + sw - 2.0 * s);
    bool level = acrossRows >= acrossColumns;
    vec2 across = level ? vec2(0.0, uTexel.y) : vec2(uTexel.x, 0.0);
    vec2 along = level ? vec2(uTexel.x, 0.0) : vec2(0.0, uTexel.y);

    // The edge lies between this pixel and the neighbour that differs most from it.
    float before = level ? s : w;
    float after = level ? n : e;
    bool towardsAfter = abs(after - m) >= abs(before - m);
    float other = towardsAfter ? after : before;
    vec2 side = towardsAfter ? across : -across;
    float edgeMean = 0.5 * (m + other);
    float limit = 0.25 * abs(other - m);

    // Read half-way across, where the filter gives the mean of both sides, each way along the edge.
    vec2 onEdge = uv + 0.5 * side;
    vec2 back = onEdge - along;
    vec2 ahead = onEdge + along;
    float backLeft = lumaAt(back) - edgeMean;
    float aheadLeft = lumaAt(ahead) - edgeMean;
    bool backEnd = abs(backLeft) >= limit;
    bool aheadEnd = abs(aheadLeft) >= limit;
    for (int i = 0; i < uSearch && !(backEnd && aheadEnd); ++i) {
        if (!backEnd) {
            back -= along * kStride[i];
            backLeft = lumaAt(back) - edgeMean;
            backEnd = abs(backLeft) >= limit;
        }
        if (!aheadEnd) {
            ahead += along * kStride[i];
            aheadLeft = lumaAt(ahead) - edgeMean;
            aheadEnd = abs(aheadLeft) >= limit;
        }
    }
    float toBack = level ? uv.x - back.x : uv.y - back.y;
    float toAhead = level ? ahead.x - uv.x : ahead.y - uv.y;
    bool backNearer = toBack < toAhead;
    float nearest = min(toBack, toAhead);
    // Only the end where the step turns to this pixel's side ends the stair here; at the other one the
    // pixel lies wholly on its side.
    bool darkerHere = m < edgeMean;
    bool turnsHere = ((backNearer ? backLeft : aheadLeft) < 0.0) != darkerHere;
    float shift = turnsHere ? 0.5 - nearest / (toBack + toAhead) : 0.0;

    // A line or dot thinner than a pixel has no stair to follow: blend by how far it stands out.
    float around = (2.0 * (n + s + e + w) + ne + nw + se + sw) / 12.0;
    float thin = smoothstep(0.0, 1.0, clamp(abs(around - m) / c.range, 0.0, 1.0));
    shift = max(shift, 0.75 * thin * thin);
    fragColor = textureLod(uScene, uv + shift * side, 0.0);
}
)";

constexpr int kSearch = 8;  // the strides the shader holds
// Where the passes' triangles stand in the depth buffer: the first marks what it drew as nearer than
// the second, whose pixels then pass the depth test only on the edges.
constexpr float kFlatDepth = -1.0f;
constexpr float kEdgeDepth = 0.0f;

}  // namespace

bool EdgeSmoothing::Pass::build(const char* body, std::string& error) {
    program = GlProgram::build(kVertex, (std::string(kCross) + body).c_str(), error);
    if (!program) {
        return false;
    }
    texel = program->uniform("uTexel");
    program->use();
    gl().Uniform1i(program->uniform("uScene"), 0);
    return true;
}

void EdgeSmoothing::Pass::draw(glm::ivec2 pixels, float depth) const {
    program->use();
    gl().Uniform2f(texel, 1.0f / static_cast<float>(pixels.x), 1.0f / static_cast<float>(pixels.y));
    gl().Uniform1f(program->uniform("uDepth"), depth);
    gl().DrawArrays(GL_TRIANGLES, 0, 3);
}

std::unique_ptr<EdgeSmoothing> EdgeSmoothing::create(std::string& error) {
    std::unique_ptr<EdgeSmoothing> smoothing(new EdgeSmoothing());
    if (!smoothing->flat_.build(kFlat, error) || !smoothing->edge_.build(kEdge, error)) {
        return nullptr;
    }
    smoothing->edge_.program->use();
    gl().Uniform1i(smoothing->edge_.program->uniform("uSearch"), kSearch);
    return smoothing;
}

EdgeSmoothing::~EdgeSmoothing() = default;

// A software renderer runs a shader over blocks of pixels at once and takes both ways of every branch,
// but skips a block whose pixels all fail the depth test. Most of a picture is off its edges, so the
// costly search runs in a pass of its own behind the depth the cheap pass leaves where it drew.
void EdgeSmoothing::draw(unsigned texture, glm::ivec2 size) const {
    gl().ActiveTexture(GL_TEXTURE0);
    gl().BindTexture(GL_TEXTURE_2D, texture);
    gl().BindSampler(0, 0);  // the texture's own filtering
    gl().Disable(GL_BLEND);
    gl().Disable(GL_CULL_FACE);
    gl().BindVertexArray(0);
    gl().DepthMask(GL_TRUE);
    gl().ClearDepthf(1.0f);
    gl().Clear(GL_DEPTH_BUFFER_BIT);
    gl().Enable(GL_DEPTH_TEST);
    gl().DepthFunc(GL_ALWAYS);
    flat_.draw(size, kFlatDepth);
    gl().DepthFunc(GL_LESS);
    edge_.draw(size, kEdgeDepth);
    gl().Disable(GL_DEPTH_TEST);
}

}  // namespace engine
