/*
 * Builds textures from pixels in memory or from PNG files that are read in stages. The loaders
 * settle only that the path resolves and that the header or file is there; size() and pixels()
 * fill in the rest on demand, caching it in mutable members. A width of 0 means the header is
 * still unread, and a set engine_ means the pixels can be fetched from a file again.
 */
#include "platform/render/Texture.h"

#include "platform/core/Engine.h"
#include "platform/encoding/Picture.h"
#include "platform/storage/Files.h"
#include "platform/storage/Resources.h"

namespace engine {

Texture::Texture(Key, int width, int height, std::vector<std::uint8_t> rgba, std::string assetPath)
    : width_(width), height_(height), rgba_(std::move(rgba)), assetPath_(std::move(assetPath)) {}

std::shared_ptr<Texture> Texture::fromFile(Engine& engine, int width, int height, const std::string& path) {
    auto texture = std::make_shared<Texture>(Key{}, width, height, std::vector<std::uint8_t>{}, path);
    texture->engine_ = &engine;
    return texture;
}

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
    return fromFile(engine, size->x, size->y, path);
}

std::shared_ptr<Texture> Texture::loadWhenUsed(Engine& engine, const std::string& path) {
    const auto file = engine.resources().resolveAsset(path);
    if (!file) {
        return nullptr;
    }
    if (!engine.files().exists(*file)) {
        engine.log().error("cannot open " + file->string() + ": there is no such file");
        return nullptr;
    }
    return fromFile(engine, 0, 0, path);
}

// Looks up the bare file name only, so `folderFiles` has to come from the folder that `path`
// resolves into; a set from another folder could accept a missing file.
std::shared_ptr<Texture> Texture::loadWhenUsed(Engine& engine, const std::string& path,
                                               const std::unordered_set<std::string>& folderFiles) {
    const auto file = engine.resources().resolveAsset(path);
    if (!file) {
        return nullptr;
    }
    if (!folderFiles.contains(file->filename().string())) {
        engine.log().error("cannot open " + file->string() + ": there is no such file");
        return nullptr;
    }
    return fromFile(engine, 0, 0, path);
}

std::optional<std::vector<std::uint8_t>> Texture::read(std::size_t count) const {
    const auto file = engine_->resources().resolveAsset(assetPath_);
    if (!file) {
        return std::nullopt;
    }
    return count > 0 ? engine_->files().readStart(*file, count) : engine_->files().readBytes(*file);
}

// A failed read is stored as 1 × 1, not left at 0, so the header is not read and its error not
// logged on every call.
glm::ivec2 Texture::size() const {
    if (width_ == 0) {
        const std::optional<std::vector<std::uint8_t>> header = read(kPngHeaderBytes);
        const std::optional<glm::ivec2> size =
            header ? pngHeaderSize(*header, engine_->log(), assetPath_) : std::nullopt;
        width_ = size ? size->x : 1;
        height_ = size ? size->y : 1;
    }
    return {width_, height_};
}

// Decodes at most once until releasePixels() empties the buffer. The returned reference is to that
// buffer, so it sees the pixels vanish on release.
const std::vector<std::uint8_t>& Texture::pixels() const {
    if (!rgba_.empty() || !engine_) {
        return rgba_;
    }
    // Settles width_ and height_ first: a texture loaded when used still has 0 × 0 here, which no
    // decoded picture would match.
    size();
    const std::optional<std::vector<std::uint8_t>> bytes = read(0);
    std::optional<Picture> image = bytes ? decodePicture(*bytes, engine_->log(), assetPath_) : std::nullopt;
    if (image && image->width == width_ && image->height == height_) {
        rgba_ = std::move(image->rgba);
    } else {
        if (image) {
            engine_->log().error("cannot use image " + assetPath_ +
                                 ": its file changed size since it was loaded");
        }
        // White at the size already reported, so callers that laid out memory by width() and
        // height() still get a buffer that fits. Being non-empty, it also stops another decode on
        // the next call.
        rgba_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 255);
    }
    return rgba_;
}

void Texture::releasePixels() const {
    if (engine_) {
        rgba_ = {};
    }
}

// The sign check comes first because a negative size would turn huge in the unsigned cast, and a
// width of 0 would send size() to an engine this texture lacks. For example 2 × 3 needs exactly 24
// bytes, while 65536 × 16384 needs 2^32, which 32 bits would wrap to 0.
std::shared_ptr<Texture> Texture::fromPixels(int width, int height, std::vector<std::uint8_t> rgba) {
    if (width <= 0 || height <= 0) {
        return nullptr;
    }
    // Compared in 64 bits: a huge size must not wrap around to the length of a small buffer.
    const auto expected = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 4u;
    if (rgba.size() != expected) {
        return nullptr;
    }
    return std::make_shared<Texture>(Key{}, width, height, std::move(rgba), std::string{});
}

}  // namespace engine
