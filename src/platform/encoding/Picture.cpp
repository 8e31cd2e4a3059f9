#include "platform/encoding/Picture.h"

#include "platform/core/Log.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace engine {

namespace {

constexpr std::size_t kSignatureSize = 8;

struct FileClose {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// libpng's reader keeps its state behind the image until the read ends or the image is freed; a
// picture refused between the two must still free it. Freeing a freed image does nothing.
struct ImageRelease {
    void operator()(png_image* image) const { png_image_free(image); }
};

void refuse(Log& log, std::string_view source, const std::string& why) {
    log.error("cannot decode image " + std::string(source) + ": " + why);
}

// Checked on the header alone, before a single pixel is allocated: a small file can claim a huge size.
bool sizeAllowed(const png_image& image, Log& log, std::string_view source) {
    const std::string size = std::to_string(image.width) + " x " + std::to_string(image.height);
    if (image.width == 0 || image.height == 0) {
        refuse(log, source, size + " has no pixels");
        return false;
    }
    if (static_cast<std::uint64_t>(image.width) * image.height > kMaxPicturePixels) {
        refuse(
            log, source,
            size + " is more than the " + std::to_string(kMaxPicturePixels) + " pixels a picture may have");
        return false;
    }
    return true;
}

std::optional<std::vector<std::uint8_t>> readFile(const std::filesystem::path& path, Log& log) {
    std::unique_ptr<std::FILE, FileClose> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        log.error("cannot open image " + path.string() + ": " + std::strerror(errno));
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[16384];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof(buffer), file.get())) > 0) {
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    if (std::ferror(file.get())) {
        log.error("cannot read image " + path.string() + ": " + std::strerror(errno));
        return std::nullopt;
    }
    return bytes;
}

}  // namespace

std::optional<Picture> decodePicture(std::span<const std::uint8_t> bytes, Log& log, std::string_view source) {
    // Only PNG is read, whatever the name says: every other decoder is code the game does not need
    // and a way in for a crafted file.
    if (bytes.size() < kSignatureSize || png_sig_cmp(bytes.data(), 0, kSignatureSize) != 0) {
        refuse(log, source, "not a PNG file");
        return std::nullopt;
    }
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    const std::unique_ptr<png_image, ImageRelease> release(&image);
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        refuse(log, source, image.message);
        return std::nullopt;
    }
    if (!sizeAllowed(image, log, source)) {
        return std::nullopt;
    }
    image.format = PNG_FORMAT_RGBA;
    Picture picture;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr)) {
        refuse(log, source, image.message);
        return std::nullopt;
    }
    return picture;
}

std::optional<Picture> loadPictureFile(const std::filesystem::path& path, Log& log) {
    const std::optional<std::vector<std::uint8_t>> bytes = readFile(path, log);
    if (!bytes) {
        return std::nullopt;
    }
    return decodePicture(*bytes, log, path.string());
}

}  // namespace engine
