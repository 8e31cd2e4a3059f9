#include "platform/backends/GpuResources.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <glm/gtc/epsilon.hpp>

#include "platform/backends/FontAtlas.h"
#include "platform/backends/GlApi.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"

namespace engine {

namespace {

GLuint sampler(GLint wrap, GLint minFilter = GL_LINEAR_MIPMAP_LINEAR, GLint magFilter = GL_LINEAR) {
    GLuint s = 0;
    gl().GenSamplers(1, &s);
    gl().SamplerParameteri(s, GL_TEXTURE_MIN_FILTER, minFilter);
    gl().SamplerParameteri(s, GL_TEXTURE_MAG_FILTER, magFilter);
    gl().SamplerParameteri(s, GL_TEXTURE_WRAP_S, wrap);
    gl().SamplerParameteri(s, GL_TEXTURE_WRAP_T, wrap);
    return s;
}

// The next mip level of `level`: each texel the mean of a 2 × 2 block (the last row or column
// repeated where a side is odd). Walks whole rows, so that the font's picture halves in about a
// millisecond a level rather than several.
std::vector<std::uint8_t> halved(const std::vector<std::uint8_t>& level, int width, int height, int channels,
                                 int& halfWidth, int& halfHeight) {
    halfWidth = std::max(width / 2, 1);
    halfHeight = std::max(height / 2, 1);
    const auto c = static_cast<std::size_t>(channels);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * c;
    std::vector<std::uint8_t> half(static_cast<std::size_t>(halfWidth) *
                                   static_cast<std::size_t>(halfHeight) * c);
    std::uint8_t* out = half.data();
    for (int y = 0; y < halfHeight; ++y) {
        const std::uint8_t* top =
            level.data() + static_cast<std::size_t>(std::min(2 * y, height - 1)) * rowBytes;
        const std::uint8_t* bottom =
            level.data() + static_cast<std::size_t>(std::min(2 * y + 1, height - 1)) * rowBytes;
        for (int x = 0; x < halfWidth; ++x) {
            const std::size_t left = static_cast<std::size_t>(std::min(2 * x, width - 1)) * c;
            const std::size_t right = static_cast<std::size_t>(std::min(2 * x + 1, width - 1)) * c;
            for (std::size_t k = 0; k < c; ++k) {
                const unsigned sum =
                    unsigned{top[left + k]} + top[right + k] + bottom[left + k] + bottom[right + k];
                *out++ = static_cast<std::uint8_t>((sum + 2) / 4);
            }
        }
    }
    return half;
}

int mipLevels(int width, int height) {
    int levels = 1;
    for (int side = std::max(width, height); side > 1; side /= 2) {
        ++levels;
    }
    return levels;
}

// Fills the bound texture's levels from `pixels`, each made from the one before. The levels are made
// here rather than by glGenerateMipmap: Mesa builds a drawing program for that at its first call, which
// alone costs a start-up more than a whole frame does, while averaging on the CPU takes a few
// milliseconds even for the font's picture.
template <class Put>
void fillLevels(int channels, int width, int height, std::vector<std::uint8_t> pixels, const Put& put) {
    gl().PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int level = 0;; ++level) {
        put(level, width, height, pixels.data());
        if (width == 1 && height == 1) {
            break;
        }
        pixels = halved(pixels, width, height, channels, width, height);
    }
}

// A texture with every mip level in storage allocated once for all of them: given level by level, the
// driver keeps each level apart until the first draw and then copies them into one, holding the picture
// twice meanwhile.
GLuint upload(GLenum sizedFormat, GLenum format, int channels, int width, int height,
              std::vector<std::uint8_t> pixels) {
    GLuint name = 0;
    gl().GenTextures(1, &name);
    gl().BindTexture(GL_TEXTURE_2D, name);
    gl().TexStorage2D(GL_TEXTURE_2D, mipLevels(width, height), sizedFormat, width, height);
    fillLevels(channels, width, height, std::move(pixels), [format](int level, int w, int h, const void* p) {
        gl().TexSubImage2D(GL_TEXTURE_2D, level, 0, 0, w, h, format, GL_UNSIGNED_BYTE, p);
    });
    return name;
}

#ifdef __EMSCRIPTEN__
// Luminance and alpha, two bytes a texel, the font's coverage as alpha under white: WebGL has neither
// texture swizzles nor sized luminance formats for fixed storage, so the levels are given one by one.
GLuint uploadWhiteWithCoverage(const FontAtlas& font) {
    const std::vector<std::uint8_t>& coverage = font.pixels();
    std::vector<std::uint8_t> whiteAndCoverage(coverage.size() * 2, 255);
    for (std::size_t i = 0; i < coverage.size(); ++i) {
        whiteAndCoverage[i * 2 + 1] = coverage[i];
    }
    GLuint name = 0;
    gl().GenTextures(1, &name);
    gl().BindTexture(GL_TEXTURE_2D, name);
    fillLevels(2, font.width(), font.height(), std::move(whiteAndCoverage),
               [](int level, int w, int h, const void* p) {
                   gl().TexImage2D(GL_TEXTURE_2D, level, GL_LUMINANCE_ALPHA, w, h, 0, GL_LUMINANCE_ALPHA,
                                   GL_UNSIGNED_BYTE, p);
               });
    return name;
}
#else
// One byte a texel, the coverage, read by the shader as white with the coverage as alpha.
GLuint uploadWhiteWithCoverage(const FontAtlas& font) {
    const GLuint name = upload(GL_R8, GL_RED, 1, font.width(), font.height(), font.pixels());
    gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
    gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
    gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
    gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    return name;
}
#endif

// Drops the textures whose source is gone, and those not drawn since the last collection: the
// pictures of list entries scrolled far out of view, of a panel long closed. They are uploaded again
// when they show.
template <class Map>
void collectTextures(Map& textures) {
    for (auto it = textures.begin(); it != textures.end();) {
        if (!it->second.source.expired() && it->second.used) {
            it->second.used = false;
            ++it;
            continue;
        }
        gl().DeleteTextures(1, &it->second.name);
        it = textures.erase(it);
    }
}

// The cached texture of `source`, or 0 after dropping a stale entry at its address.
template <class Map, class T>
GLuint cached(Map& textures, const std::shared_ptr<const T>& source) {
    auto it = textures.find(source.get());
    if (it == textures.end()) {
        return 0;
    }
    if (it->second.source.lock() == source) {
        it->second.used = true;
        return it->second.name;
    }
    gl().DeleteTextures(1, &it->second.name);  // a freed picture's address, reused by a new one
    textures.erase(it);
    return 0;
}

}  // namespace

GpuResources::GpuResources() {
    white_ = upload(GL_RGBA8, GL_RGBA, 4, 1, 1, {255, 255, 255, 255});
    repeat_ = sampler(GL_REPEAT);
    clamp_ = sampler(GL_CLAMP_TO_EDGE);
    plain_ = sampler(GL_CLAMP_TO_EDGE, GL_NEAREST, GL_NEAREST);
}

GpuResources::~GpuResources() {
    for (const auto& [key, entry] : meshes_) {
        release(entry.buffers);
    }
    for (const auto& [key, entry] : textures_) {
        gl().DeleteTextures(1, &entry.name);
    }
    for (const auto& [key, entry] : fonts_) {
        gl().DeleteTextures(1, &entry.name);
    }
    gl().DeleteTextures(1, &white_);
    gl().DeleteSamplers(1, &repeat_);
    gl().DeleteSamplers(1, &clamp_);
    gl().DeleteSamplers(1, &plain_);
}

void GpuResources::release(const MeshBuffers& buffers) {
    gl().DeleteVertexArrays(1, &buffers.vertexArray);
    gl().DeleteBuffers(1, &buffers.vertexBuffer);
    gl().DeleteBuffers(1, &buffers.indexBuffer);
}

const GpuResources::MeshBuffers& GpuResources::mesh(const std::shared_ptr<const Mesh>& mesh) {
    if (auto it = meshes_.find(mesh.get()); it != meshes_.end()) {
        if (it->second.mesh.lock() == mesh) {
            return it->second.buffers;
        }
        release(it->second.buffers);  // a freed mesh's address, reused by a new one
        meshes_.erase(it);
    }
    MeshBuffers b;
    gl().GenVertexArrays(1, &b.vertexArray);
    gl().GenBuffers(1, &b.vertexBuffer);
    gl().GenBuffers(1, &b.indexBuffer);
    gl().BindVertexArray(b.vertexArray);
    gl().BindBuffer(GL_ARRAY_BUFFER, b.vertexBuffer);
    const auto& vertices = mesh->vertices();
    gl().BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Mesh::Vertex)),
                    vertices.data(), GL_STATIC_DRAW);
    gl().BindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.indexBuffer);
    const auto& indices = mesh->indices();
    gl().BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                    indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = sizeof(Mesh::Vertex);
    gl().EnableVertexAttribArray(0);
    gl().VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                             reinterpret_cast<const void*>(offsetof(Mesh::Vertex, position)));
    gl().EnableVertexAttribArray(1);
    gl().VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                             reinterpret_cast<const void*>(offsetof(Mesh::Vertex, normal)));
    gl().EnableVertexAttribArray(2);
    gl().VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                             reinterpret_cast<const void*>(offsetof(Mesh::Vertex, uv)));
    gl().BindVertexArray(0);
    b.indexCount = static_cast<int>(indices.size());
    glm::vec3 lo(0.0f);
    glm::vec3 hi(0.0f);
    if (!vertices.empty()) {
        lo = hi = vertices.front().position;
    }
    for (const Mesh::Vertex& v : vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    b.centre = (lo + hi) * 0.5f;
    b.radius = glm::length(hi - lo) * 0.5f;
    b.halfSize = (hi - lo) * 0.5f;
    b.level = !vertices.empty() && hi.y - lo.y <= 0.0f &&
              std::all_of(vertices.begin(), vertices.end(), [](const Mesh::Vertex& v) {
                  return glm::all(glm::epsilonEqual(v.normal, glm::vec3(0.0f, 1.0f, 0.0f), 1e-4f));
              });
    b.faceted = true;
    for (std::size_t i = 0; i + 2 < indices.size() && b.faceted; i += 3) {
        const glm::vec3& normal = vertices[indices[i]].normal;
        b.faceted = glm::all(glm::epsilonEqual(vertices[indices[i + 1]].normal, normal, 1e-4f)) &&
                    glm::all(glm::epsilonEqual(vertices[indices[i + 2]].normal, normal, 1e-4f));
    }
    return (meshes_[mesh.get()] = MeshEntry{mesh, b}).buffers;
}

unsigned GpuResources::texture(const std::shared_ptr<const Texture>& texture) {
    if (!texture) {
        return white_;
    }
    if (const GLuint name = cached(textures_, texture)) {
        return name;
    }
    // Texture rows run from the top, GL's from the bottom (v = 0): flipped once here.
    const std::size_t row = static_cast<std::size_t>(texture->width()) * 4;
    const auto& pixels = texture->pixels();
    std::vector<std::uint8_t> flipped(pixels.size());
    for (int y = 0; y < texture->height(); ++y) {
        std::memcpy(&flipped[static_cast<std::size_t>(y) * row],
                    &pixels[static_cast<std::size_t>(texture->height() - 1 - y) * row], row);
    }
    const GLuint name = upload(GL_RGBA8, GL_RGBA, 4, texture->width(), texture->height(), std::move(flipped));
    // The GPU holds the picture now; one from a file is decoded again should it be needed once more.
    texture->releasePixels();
    textures_[texture.get()] = {texture, name, true};
    return name;
}

unsigned GpuResources::font(const std::shared_ptr<const FontAtlas>& font) {
    if (const GLuint name = cached(fonts_, font)) {
        return name;
    }
    // White with the coverage as alpha, so that text draws with the pictures' program.
    const GLuint name = uploadWhiteWithCoverage(*font);
    // The GPU holds the picture now; the font reads it again should it be needed once more.
    font->releasePixels();
    fonts_[font.get()] = {font, name, true};
    return name;
}

void GpuResources::collect() {
    std::erase_if(meshes_, [](const auto& entry) {
        if (!entry.second.mesh.expired()) {
            return false;
        }
        release(entry.second.buffers);
        return true;
    });
    collectTextures(textures_);
    collectTextures(fonts_);
}

}  // namespace engine
