#include "platform/encoding/Png.h"

#include "platform/core/Log.h"

#include <png.h>

#include <cassert>
#include <cstring>
#include <memory>
#include <string>

namespace engine {

namespace {

std::size_t channels(PixelFormat format) {
    return format == PixelFormat::Rgba8 ? 4 : 3;
}

bool sizesMatch(int width, int height, PixelFormat format, std::size_t byteCount) {
    if (width <= 0 || height <= 0) {
        return false;
    }
    const std::size_t row = static_cast<std::size_t>(width) * channels(format);
    return byteCount / row == static_cast<std::size_t>(height) && byteCount % row == 0;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> encodePng(int width, int height, PixelFormat format,
                                                   std::span<const std::uint8_t> pixels, Log& log) {
    const bool sizesOk = sizesMatch(width, height, format, pixels.size());
    assert(sizesOk && "pixel count does not match width x height");
    if (!sizesOk) {
        log.error("PNG encode refused: " + std::to_string(width) + "x" + std::to_string(height) +
                  " does not match " + std::to_string(pixels.size()) + " bytes of pixels");
        return std::nullopt;
    }

    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = format == PixelFormat::Rgba8 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;

    // Compress once into a buffer of the largest size the data can take, then keep what it took. The
    // buffer is left uncleared: for a screen capture it is some 17 MB, of which the compressed bytes
    // fill a fraction, and clearing it all (every page of it touched) costs milliseconds for nothing.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    const std::unique_ptr<std::uint8_t[]> buffer(new std::uint8_t[size]);
    const int ok = png_image_write_to_memory(&image, buffer.get(), &size, 0, pixels.data(), 0, nullptr);
    if (!ok) {
        log.error(std::string("PNG encode of ") + std::to_string(width) + "x" + std::to_string(height) +
                  " failed: " + image.message);
        png_image_free(&image);
        return std::nullopt;
    }
    return std::vector<std::uint8_t>(buffer.get(), buffer.get() + size);
}

}  // namespace engine
