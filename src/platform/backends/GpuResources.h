#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include <glm/glm.hpp>

namespace engine {

class FontAtlas;
class Mesh;
class Texture;

// The GPU copies of meshes and pictures. Both never change once made, so each is uploaded the first
// time it is drawn and kept while it is drawn; collect() releases what belonged to freed ones and the
// pictures not drawn since the collection before. Textures are filtered with mipmaps; the sampler says
// whether they repeat (materials, whose offset scrolls the picture) or stop at their edges (UI sprites).
class GpuResources {
  public:
    struct MeshBuffers {
        unsigned vertexArray = 0;
        unsigned vertexBuffer = 0;
        unsigned indexBuffer = 0;
        int indexCount = 0;
        // Every triangle is flat, its corners sharing one normal (a plane, a box): sun and sky light each
        // face alike all over.
        bool faceted = false;
        // Every vertex at one height and every normal straight up: a surface lying level, as a floor.
        bool level = false;
        // A sphere around every vertex, in the mesh's own space: what a draw tests against the view; and
        // the box that holds them, half its size each way from the same centre.
        glm::vec3 centre{0.0f};
        float radius = 0.0f;
        glm::vec3 halfSize{0.0f};
    };

    GpuResources();
    ~GpuResources();
    GpuResources(const GpuResources&) = delete;
    GpuResources& operator=(const GpuResources&) = delete;

    const MeshBuffers& mesh(const std::shared_ptr<const Mesh>& mesh);
    unsigned texture(const std::shared_ptr<const Texture>& texture);
    // The font's picture: one channel of coverage, read as white with that coverage as alpha. Its v runs
    // down from the top row, as the atlas has it.
    unsigned font(const std::shared_ptr<const FontAtlas>& font);
    // One white pixel: what an untextured surface is multiplied by.
    unsigned white() const { return white_; }
    unsigned repeatSampler() const { return repeat_; }
    unsigned clampSampler() const { return clamp_; }
    // Nearest texel, no mipmaps: for the white stand-in, where filtering changes nothing.
    unsigned plainSampler() const { return plain_; }

    // Called every few seconds of frames.
    void collect();

  private:
    struct MeshEntry {
        std::weak_ptr<const Mesh> mesh;
        MeshBuffers buffers;
    };
    template <class T>
    struct TextureEntry {
        std::weak_ptr<const T> source;
        unsigned name = 0;
        bool used = false;  // drawn since the last collection
    };

    static void release(const MeshBuffers& buffers);

    std::unordered_map<const Mesh*, MeshEntry> meshes_;
    std::unordered_map<const Texture*, TextureEntry<Texture>> textures_;
    std::unordered_map<const FontAtlas*, TextureEntry<FontAtlas>> fonts_;
    unsigned white_ = 0;
    unsigned repeat_ = 0;
    unsigned clamp_ = 0;
    unsigned plain_ = 0;
};

}  // namespace engine
