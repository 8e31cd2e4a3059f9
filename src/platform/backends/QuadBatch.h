#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Math.h"
#include "platform/ui/Rect.h"

namespace engine {

class GlProgram;

// Textured, coloured quads gathered in drawing order and drawn with one upload: the UI's images and
// texts, and the 3D labels. Each quad shows its texture times its colour; the font's picture reads as
// white with its coverage as alpha (see GpuResources::font), so text needs no program of its own. A
// new segment starts only where the texture or the clip changes, so a panel of labels costs a few
// draw calls.
class QuadBatch {
  public:
    struct Vertex {
        glm::vec3 position;
        glm::vec2 uv;
        Color color;

        friend bool operator==(const Vertex&, const Vertex&) = default;
    };

    // Null, with the reason in `error`, when the shaders do not build.
    static std::unique_ptr<QuadBatch> create(std::string& error);
    ~QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    // Quads added from now on show only inside `pixels` (framebuffer pixels, origin at the bottom
    // left; a quad wholly outside is not kept at all); nullopt lets them show everywhere.
    void setClip(std::optional<Rect> pixels);
    // Corners counter-clockwise from the bottom left.
    void add(unsigned texture, unsigned sampler, const std::array<Vertex, 4>& corners);
    // A flat rect with its texture area, in one colour.
    void addRect(unsigned texture, unsigned sampler, const Rect& rect, const Rect& uv, Color color);

    // Draws what was added, through `transform` from the corners' space to clip space, and starts over.
    void flush(const glm::mat4& transform);
    // Whether what was added since is what the last flush drew, quad for quad: a picture kept from then
    // shows it already.
    bool sameAsLastFlush() const { return vertices_ == flushed_ && segments_ == flushedSegments_; }
    // Starts over without drawing.
    void discard();

  private:
    struct Segment {
        unsigned texture;
        unsigned sampler;
        std::optional<Rect> clip;
        int firstQuad;
        int quads;

        friend bool operator==(const Segment&, const Segment&) = default;
    };

    QuadBatch() = default;
    void growIndices(std::size_t quads);

    std::unique_ptr<GlProgram> program_;
    int transform_ = -1;
    unsigned vertexArray_ = 0;
    unsigned vertexBuffer_ = 0;
    unsigned indexBuffer_ = 0;
    std::size_t indexCapacity_ = 0;  // in quads
    std::optional<Rect> clip_;
    std::vector<Vertex> vertices_;
    std::vector<Segment> segments_;
    std::vector<Vertex> flushed_;  // what the last flush drew
    std::vector<Segment> flushedSegments_;
};

}  // namespace engine
