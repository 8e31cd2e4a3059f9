#include "platform/render/Texture.h"

#include "platform/core/Engine.h"
#include "platform/encoding/Picture.h"
#include "platform/storage/Resources.h"

namespace engine {

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba, std::string assetPath)
    : width_(width), height_(height), rgba_(std::move(rgba)), assetPath_(std::move(assetPath)) {}

std::shared_ptr<Texture> Texture::load(Engine& engine, const std::string& path) {
    const auto file = engine.resources().resolveAsset(path);
    if (!file) {
        return nullptr;
    }
    std::optional<Picture> image = loadPictureFile(*file, engine.log());
    if (!image) {
        return nullptr;
    }
    return std::shared_ptr<Texture>(new Texture(image->width, image->height, std::move(image->rgba), path));
}

std::shared_ptr<Texture> Texture::fromPixels(int width, int height, std::vector<std::uint8_t> rgba) {
    if (width <= 0 || height <= 0) {
        return nullptr;
    }
    // Compared in 64 bits: a huge size must not wrap around to the length of a small buffer.
    const auto expected = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 4u;
    if (rgba.size() != expected) {
        return nullptr;
    }
    return std::shared_ptr<Texture>(new Texture(width, height, std::move(rgba), {}));
}

}  // namespace engine
