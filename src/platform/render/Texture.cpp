/*
 * Makes pictures either from a file, reading just the header up front, or from pixels already in
 * memory. A set files_ pointer marks the first kind: its pixels are decoded on demand, may be
 * released and are then decoded again. The size found in the header is what every later decode
 * must match.
 */
#include "platform/render/Texture.h"

#include "platform/core/Engine.h"
#include "platform/encoding/Picture.h"
#include "platform/storage/Files.h"
#include "platform/storage/Resources.h"

namespace engine {

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba, std::string assetPath)
    : width_(width), height_(height), rgba_(std::move(rgba)), assetPath_(std::move(assetPath)) {}

std::shared_ptr<Texture> Texture::load(Engine& engine, const std::string& path) {
    const auto file = engine.resources().resolveAsset(path);
    if (!file) {
        return nullptr;
    }
    const std::optional<std::vector<std::uint8_t>> header = engine.files().readStart(*file, kPngHeaderBytes);
    if (!header) {
        return nullptr;
    }
    const std::optional<glm::ivec2> size = pngHeaderSize(*header, engine.log(), path);
    if (!size) {
        return nullptr;
    }
    std::shared_ptr<Texture> texture(new Texture(size->x, size->y, {}, path));
    texture->file_ = *file;
    texture->files_ = &engine.files();
    texture->log_ = &engine.log();
    return texture;
}

// Decodes into the mutable buffer on the first call; later calls return the same buffer until
// releasePixels empties it.
const std::vector<std::uint8_t>& Texture::pixels() const {
    if (!rgba_.empty() || !files_) {
        return rgba_;
    }
    const std::optional<std::vector<std::uint8_t>> bytes = files_->readBytes(file_);
    std::optional<Picture> image = bytes ? decodePicture(*bytes, *log_, assetPath_) : std::nullopt;
    // The size was already given out from the header, so a file replaced by one of other
    // dimensions is turned down.
    if (image && image->width == width_ && image->height == height_) {
        rgba_ = std::move(image->rgba);
    } else {
        if (image) {
            log_->error("cannot use image " + assetPath_ + ": its file changed size since it was loaded");
        }
        // The white pixels stay in the buffer like decoded ones, so a broken file is not read and
        // logged again at each call.
        rgba_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 255);
    }
    return rgba_;
}

void Texture::releasePixels() const {
    if (files_) {
        rgba_ = {};
    }
}

std::shared_ptr<Texture> Texture::fromPixels(int width, int height, std::vector<std::uint8_t> rgba) {
    if (width <= 0 || height <= 0) {
        return nullptr;
    }
    // Compared in 64 bits: a huge size must not wrap around to the length of a small buffer.
    const auto expected = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 4u;
    // A 2 × 2 picture needs exactly 16 bytes; 15 or 17 give null.
    if (rgba.size() != expected) {
        return nullptr;
    }
    return std::shared_ptr<Texture>(new Texture(width, height, std::move(rgba), {}));
}

}  // namespace engine
