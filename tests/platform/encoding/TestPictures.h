/*
 * Builds pixel buffers in memory for tests: a computed picture with interleaved channels, and a
 * copy of an RGB one widened to RGBA.
 */
#pragma once

#include <cstdint>
#include <vector>

namespace engine::test {

// A picture in which every pixel differs from its neighbours, rows top-down.
inline std::vector<std::uint8_t> pattern(int width, int height, int channels) {
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < channels; ++c) {
                // The cast keeps the sum modulo 256: x = 7 alone gives 259, stored as 3.
                pixels.push_back(static_cast<std::uint8_t>(x * 37 + y * 101 + c * 59));
            }
        }
    }
    return pixels;
}

inline std::vector<std::uint8_t> withOpaqueAlpha(const std::vector<std::uint8_t>& rgb) {
    std::vector<std::uint8_t> rgba;
    // The size must be a multiple of 3, or the last round reads past the end.
    for (std::size_t i = 0; i < rgb.size(); i += 3) {
        rgba.insert(rgba.end(), {rgb[i], rgb[i + 1], rgb[i + 2], 255});
    }
    return rgba;
}

}  // namespace engine::test
