#include "platform/backends/EdgeSmoothing.h"

#include "platform/backends/GlApi.h"
#include "platform/backends/GlProgram.h"

namespace engine {

namespace {

// One triangle that covers the screen, made from the vertex's number alone.
constexpr const char* kVertex = R"(#version 300 es
out vec2 vUv;
void main() {
    vec2 corner = vec2(float((gl_VertexID & 1) << 2), float((gl_VertexID & 2) << 1));
    vUv = corner * 0.5;
    gl_Position = vec4(corner - 1.0, 0.0, 1.0);
}
)";

// Brightness is measured on the stored (display-encoded) values, which step as the eye sees them. An
// edge is a step of more than kEdgeMin, or of kEdgeShare of the brightest neighbour, whichever is more:
// fainter steps are shading, not outlines, and are left alone. Along the edge the search walks until the
// mean across the edge leaves the edge's own mean by a quarter of the step; the steps grow, so a long
// edge is followed far for few reads.
//
// A software renderer runs a shader over blocks of pixels at once and takes both ways of every branch,
// but leaves a loop as soon as no pixel of the block is still in it, and only when the loop's length is
// not known when the shader is built. The work of an edge is therefore a loop run once (uOnce is 1)
// that flat blocks skip, and the search's length (uSearch) is a uniform too. The neighbourhood is read
// texel by texel, which costs such a renderer less than a filtered read.
constexpr const char* kFragment = R"(#version 300 es
precision highp float;
uniform sampler2D uScene;
uniform vec2 uTexel;
uniform vec2 uSize;
uniform int uOnce;
uniform int uSearch;  // at most 8
in vec2 vUv;
out vec4 fragColor;
const float kEdgeMin = 0.05;
const float kEdgeShare = 0.12;
const float kStride[8] = float[8](1.0, 1.0, 1.5, 2.0, 2.0, 3.0, 4.0, 8.0);

float luma(vec3 c) {
    return dot(c, vec3(0.299, 0.587, 0.114));
}
float lumaAt(vec2 uv) {
    return luma(textureLod(uScene, uv, 0.0).rgb);
}
// The offset of a read must be a constant.
#define lumaBy(step) luma(texelFetchOffset(uScene, here, 0, step).rgb)

void main() {
    ivec2 here = ivec2(vUv * uSize);
    vec4 centre = texelFetch(uScene, here, 0);
    float m = luma(centre.rgb);
    float n = lumaBy(ivec2(0, 1));
    float s = lumaBy(ivec2(0, -1));
    float e = lumaBy(ivec2(1, 0));
    float w = lumaBy(ivec2(-1, 0));
    float hi = max(max(max(n, s), max(e, w)), m);
    float lo = min(min(min(n, s), min(e, w)), m);
    float range = hi - lo;
    fragColor = centre;
    bool edge = range >= max(kEdgeMin, hi * kEdgeShare);
    for (int once = 0; once < uOnce && edge; ++once) {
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
        vec2 onEdge = vUv + 0.5 * side;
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
        float toBack = level ? vUv.x - back.x : vUv.y - back.y;
        float toAhead = level ? ahead.x - vUv.x : ahead.y - vUv.y;
        bool backNearer = toBack < toAhead;
        float nearest = min(toBack, toAhead);
        // Only the end where the step turns to this pixel's side ends the stair here; at the other one the
        // pixel lies wholly on its side.
        bool darkerHere = m < edgeMean;
        bool turnsHere = ((backNearer ? backLeft : aheadLeft) < 0.0) != darkerHere;
        float shift = turnsHere ? 0.5 - nearest / (toBack + toAhead) : 0.0;

        // A line or dot thinner than a pixel has no stair to follow: blend by how far it stands out.
        float around = (2.0 * (n + s + e + w) + ne + nw + se + sw) / 12.0;
        float thin = smoothstep(0.0, 1.0, clamp(abs(around - m) / range, 0.0, 1.0));
        shift = max(shift, 0.75 * thin * thin);
        fragColor = textureLod(uScene, vUv + shift * side, 0.0);
    }
}
)";

constexpr int kSearch = 8;  // the strides the shader holds

}  // namespace

std::unique_ptr<EdgeSmoothing> EdgeSmoothing::create(std::string& error) {
    std::unique_ptr<EdgeSmoothing> pass(new EdgeSmoothing());
    pass->program_ = GlProgram::build(kVertex, kFragment, error);
    if (!pass->program_) {
        return nullptr;
    }
    pass->texel_ = pass->program_->uniform("uTexel");
    pass->size_ = pass->program_->uniform("uSize");
    pass->program_->use();
    gl().Uniform1i(pass->program_->uniform("uScene"), 0);
    gl().Uniform1i(pass->program_->uniform("uOnce"), 1);
    gl().Uniform1i(pass->program_->uniform("uSearch"), kSearch);
    return pass;
}

EdgeSmoothing::~EdgeSmoothing() = default;

void EdgeSmoothing::draw(unsigned texture, glm::ivec2 size) const {
    program_->use();
    gl().Uniform2f(texel_, 1.0f / static_cast<float>(size.x), 1.0f / static_cast<float>(size.y));
    gl().Uniform2f(size_, static_cast<float>(size.x), static_cast<float>(size.y));
    gl().ActiveTexture(GL_TEXTURE0);
    gl().BindTexture(GL_TEXTURE_2D, texture);
    gl().BindSampler(0, 0);  // the texture's own filtering
    gl().Disable(GL_BLEND);
    gl().Disable(GL_DEPTH_TEST);
    gl().Disable(GL_CULL_FACE);
    gl().BindVertexArray(0);
    gl().DrawArrays(GL_TRIANGLES, 0, 3);
}

}  // namespace engine
