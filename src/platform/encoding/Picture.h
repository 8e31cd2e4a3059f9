#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace engine {

class Log;

// A decoded picture: width × height pixels of 8-bit red, green, blue, alpha, rows from the top down.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// The most pixels a decoded picture may have: 4096 x 4096, 64 MiB of RGBA. The game's own pictures are
// far smaller; the cap keeps a file that claims a huge size from taking the memory before it fails.
constexpr std::uint64_t kMaxPicturePixels = 4096u * 4096u;

// Decodes PNG bytes (and nothing else: other formats are refused by their signature) to RGBA8. A zero
// size or one above kMaxPicturePixels is refused from the header, before decoding. `source` names the
// bytes in the error line (a file path, a resource name). nullopt, with one line logged, when refused.
std::optional<Picture> decodePicture(std::span<const std::uint8_t> bytes, Log& log, std::string_view source);

// Reads and decodes a PNG file; a file that cannot be opened or decoded is logged with its path.
std::optional<Picture> loadPictureFile(const std::filesystem::path& path, Log& log);

}  // namespace engine
