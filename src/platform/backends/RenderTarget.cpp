/*
 * Copies pixels from the current GL context's framebuffer back to the CPU, as a whole picture or
 * as a single pixel read for the wait alone.
 */
#include "platform/backends/RenderTarget.h"

#include <cstdint>
#include <cstring>

#include "platform/backends/GlApi.h"

namespace engine {

std::optional<Picture> readRenderTarget(Alpha alpha) {
    if (!gl().ReadPixels) {
        return std::nullopt;
    }
    GLint viewport[4] = {0, 0, 0, 0};
    gl().GetIntegerv(GL_VIEWPORT, viewport);
    const int width = viewport[2];
    const int height = viewport[3];
    if (width <= 0 || height <= 0) {
        return std::nullopt;
    }
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    Picture picture;
    picture.width = width;
    picture.height = height;
    picture.rgba.resize(row * static_cast<std::size_t>(height));
    // Rows must be packed without gaps to fit the buffer: under an alignment of 8, a 3 pixel row
    // of 12 bytes would take 16.
    gl().PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl().ReadPixels(viewport[0], viewport[1], width, height, GL_RGBA, GL_UNSIGNED_BYTE, picture.rgba.data());
    // GL's rows run from the bottom: turned over in place.
    std::vector<std::uint8_t> spare(row);
    // Stops at the middle, or the rows would be swapped back; of 5 rows, 0 trades with 4, 1 with
    // 3, and 2 stays.
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* top = &picture.rgba[static_cast<std::size_t>(y) * row];
        std::uint8_t* bottom = &picture.rgba[static_cast<std::size_t>(height - 1 - y) * row];
        std::memcpy(spare.data(), top, row);
        std::memcpy(top, bottom, row);
        std::memcpy(bottom, spare.data(), row);
    }
    if (alpha == Alpha::opaque) {
        for (std::size_t i = 3; i < picture.rgba.size(); i += 4) {
            picture.rgba[i] = 255;
        }
    }
    return picture;
}

void waitForDrawing() {
    std::uint8_t pixel[4];
    // The pixel's value is dropped.
    gl().ReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
}

}  // namespace engine
