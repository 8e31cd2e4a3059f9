/*
 * Collects quads on the CPU and hands them to GL in flush(). add() appends four vertices and
 * either lengthens the last segment or opens a new one; flush() uploads all the vertices, then
 * makes one draw call a segment, in the order added. The two lists must stay in step, because a
 * segment finds its quads by their place in the vertex list. The clip is copied into each segment
 * as it opens, and the current one outlives both flush() and discard().
 */
#include "platform/backends/QuadBatch.h"

#include <cstdint>
#include <glm/gtc/type_ptr.hpp>

#include "platform/backends/GlApi.h"
#include "platform/backends/GlProgram.h"

namespace engine {

namespace {

constexpr const char* kVertexShader = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uTransform;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uTransform * vec4(aPosition, 1.0);
}
)";

constexpr const char* kFragmentShader = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = vColor * texture(uTexture, vUv);
}
)";

// Compares the box round the corners, x and y only, with the clip, so the corners must already be
// in the clip's space. Touching counts as inside: with a clip ending at x = 100, a quad from 100
// to 120 is kept.
bool outside(const Rect& clip, const std::array<QuadBatch::Vertex, 4>& corners) {
    glm::vec2 lo = glm::vec2(corners[0].position);
    glm::vec2 hi = lo;
    for (const QuadBatch::Vertex& v : corners) {
        lo = glm::min(lo, glm::vec2(v.position));
        hi = glm::max(hi, glm::vec2(v.position));
    }
    return hi.x < clip.min.x || lo.x > clip.max().x || hi.y < clip.min.y || lo.y > clip.max().y;
}

}  // namespace

std::unique_ptr<QuadBatch> QuadBatch::create(std::string& error) {
    std::unique_ptr<QuadBatch> batch(new QuadBatch());
    batch->program_ = GlProgram::build(kVertexShader, kFragmentShader, error);
    if (!batch->program_) {
        return nullptr;
    }
    batch->transform_ = batch->program_->uniform("uTransform");
    batch->program_->use();
    // A uniform stays with its program and is set on the one in use, so once after use() is
    // enough; flush() binds its textures to this unit 0.
    gl().Uniform1i(batch->program_->uniform("uTexture"), 0);

    gl().GenVertexArrays(1, &batch->vertexArray_);
    gl().GenBuffers(1, &batch->vertexBuffer_);
    gl().GenBuffers(1, &batch->indexBuffer_);
    gl().BindVertexArray(batch->vertexArray_);
    gl().BindBuffer(GL_ARRAY_BUFFER, batch->vertexBuffer_);
    const GLsizei stride = sizeof(Vertex);
    gl().EnableVertexAttribArray(0);
    // Each attribute remembers the buffer bound to GL_ARRAY_BUFFER at this call, so the vertex
    // buffer has to be bound first.
    gl().VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                             reinterpret_cast<const void*>(offsetof(Vertex, position)));
    gl().EnableVertexAttribArray(1);
    gl().VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                             reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    gl().EnableVertexAttribArray(2);
    gl().VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                             reinterpret_cast<const void*>(offsetof(Vertex, color)));
    // The vertex array records this binding, so it is made before the array is unbound;
    // growIndices() and the draw calls rely on it.
    gl().BindBuffer(GL_ELEMENT_ARRAY_BUFFER, batch->indexBuffer_);
    gl().BindVertexArray(0);
    return batch;
}

// GL ignores the name 0, so a batch dropped in create() before its buffers were made can pass
// through here.
QuadBatch::~QuadBatch() {
    gl().DeleteVertexArrays(1, &vertexArray_);
    gl().DeleteBuffers(1, &vertexBuffer_);
    gl().DeleteBuffers(1, &indexBuffer_);
}

void QuadBatch::setClip(std::optional<Rect> pixels) {
    clip_ = pixels;
}

void QuadBatch::add(unsigned texture, unsigned sampler, const std::array<Vertex, 4>& corners) {
    if (clip_ && outside(*clip_, corners)) {
        return;  // the scissor would cut all of it: a glyph past the edge of a scroll view
    }
    const int quad = static_cast<int>(vertices_.size() / 4);
    // Only the last segment is compared, which keeps the drawing order: textures A, B, A make
    // three segments, since joining both A's would move one across B.
    if (segments_.empty() || segments_.back().texture != texture || segments_.back().sampler != sampler ||
        segments_.back().clip != clip_) {
        segments_.push_back({texture, sampler, clip_, quad, 0});
    }
    ++segments_.back().quads;
    vertices_.insert(vertices_.end(), corners.begin(), corners.end());
}

void QuadBatch::addRect(unsigned texture, unsigned sampler, const Rect& rect, const Rect& uv, Color color) {
    const glm::vec2 lo = rect.min;
    const glm::vec2 hi = rect.max();
    const glm::vec2 uvLo = uv.min;
    const glm::vec2 uvHi = uv.max();
    add(texture, sampler,
        {Vertex{{lo.x, lo.y, 0.0f}, {uvLo.x, uvLo.y}, color},
         Vertex{{hi.x, lo.y, 0.0f}, {uvHi.x, uvLo.y}, color},
         Vertex{{hi.x, hi.y, 0.0f}, {uvHi.x, uvHi.y}, color},
         Vertex{{lo.x, hi.y, 0.0f}, {uvLo.x, uvHi.y}, color}});
}

// Must run with the vertex array bound, as the upload goes to that array's index buffer.
void QuadBatch::growIndices(std::size_t quads) {
    if (quads <= indexCapacity_) {
        return;
    }
    // At least doubled, so that slow growth seldom uploads again: from 10, a need of 11 gives 20
    // and a need of 50 gives 50.
    indexCapacity_ = std::max(quads, indexCapacity_ * 2);
    std::vector<std::uint32_t> indices;
    indices.reserve(indexCapacity_ * 6);
    for (std::uint32_t q = 0; q < indexCapacity_; ++q) {
        // Two triangles sharing the diagonal from corner 0 to corner 2; quad 2 gets 8, 9, 10 and
        // 8, 10, 11.
        for (std::uint32_t corner : {0u, 1u, 2u, 0u, 2u, 3u}) {
            indices.push_back(q * 4 + corner);
        }
    }
    gl().BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                    indices.data(), GL_STATIC_DRAW);
}

void QuadBatch::flush(const glm::mat4& transform) {
    if (segments_.empty()) {
        return;
    }
    gl().BindVertexArray(vertexArray_);
    gl().BindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    gl().BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                    vertices_.data(), GL_STREAM_DRAW);
    growIndices(vertices_.size() / 4);
    program_->use();
    gl().UniformMatrix4fv(transform_, 1, GL_FALSE, glm::value_ptr(transform));
    gl().ActiveTexture(GL_TEXTURE0);
    for (const Segment& s : segments_) {
        gl().BindTexture(GL_TEXTURE_2D, s.texture);
        gl().BindSampler(0, s.sampler);
        if (s.clip) {
            gl().Enable(GL_SCISSOR_TEST);
            // Rounded outwards so that partly covered pixels stay: 10.4 to 20.2 becomes 10 to 21,
            // a width of 11.
            const glm::ivec2 lo = glm::ivec2(glm::floor(s.clip->min));
            const glm::ivec2 hi = glm::ivec2(glm::ceil(s.clip->max()));
            // GL rejects a negative size and would keep the previous scissor.
            gl().Scissor(lo.x, lo.y, std::max(hi.x - lo.x, 0), std::max(hi.y - lo.y, 0));
        } else {
            gl().Disable(GL_SCISSOR_TEST);
        }
        gl().DrawElements(
            GL_TRIANGLES, s.quads * 6, GL_UNSIGNED_INT,
            reinterpret_cast<const void*>(static_cast<std::size_t>(s.firstQuad) * 6 * sizeof(std::uint32_t)));
    }
    // A scissor left on would also cut later clears and draws.
    gl().Disable(GL_SCISSOR_TEST);
    gl().BindVertexArray(0);
    // Kept for the next frame to compare with; the swap reuses both lists' storage.
    flushed_.swap(vertices_);
    flushedSegments_.swap(segments_);
    discard();
}

void QuadBatch::discard() {
    vertices_.clear();
    segments_.clear();
}

}  // namespace engine
