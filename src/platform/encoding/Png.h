#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace engine {

class Log;

enum class PixelFormat { Rgb8, Rgba8 };

// PNG bytes of an 8-bit RGB or RGBA picture, compressed in memory with libpng. The pixels are rows from
// the top down, each row width × (3 or 4) bytes with nothing between rows. Sizes that do not match the
// pixel count are a programming mistake (asserted); libpng's own failures are logged. nullopt on failure.
std::optional<std::vector<std::uint8_t>> encodePng(int width, int height, PixelFormat format,
                                                   std::span<const std::uint8_t> pixels, Log& log);

}  // namespace engine
