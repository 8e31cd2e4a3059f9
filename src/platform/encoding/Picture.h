#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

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

// `picture` scaled, its shape kept, to the largest size that fits `width` × `height`, and centred there;
// the bars it leaves (left and right, or above and below) take the colour `margin`. Filtered
// bilinearly; a picture of exactly that size comes out unchanged. 8-bit red, green, blue out (the alpha
// is dropped), rows from the top down.
std::vector<std::uint8_t> fitToRgb(const Picture& picture, int width, int height, glm::u8vec3 margin);

// `above` laid over `below`, as a screen shows a transparent window over another: `above`'s colours are
// already multiplied by its alpha (as a browser's canvas holds them), and `below` is stretched to its
// size, filtered bilinearly. The result has `above`'s size and is opaque.
Picture composedOver(const Picture& below, const Picture& above);

// The bytes a PNG file starts with up to the end of its header chunk: its signature, then the header
// (IHDR) that the format puts first, with the picture's size.
constexpr std::size_t kPngHeaderBytes = 33;

// The size a PNG file claims in its first kPngHeaderBytes bytes, checked as decodePicture checks it;
// nullopt, with one line logged, when they are no PNG header or the size is refused. The chunks after
// the header are not seen: what they hold is checked when the picture is decoded.
std::optional<glm::ivec2> pngHeaderSize(std::span<const std::uint8_t> start, Log& log,
                                        std::string_view source);

// Reads and decodes a PNG file; a file that cannot be opened or decoded is logged with its path.
std::optional<Picture> loadPictureFile(const std::filesystem::path& path, Log& log);

}  // namespace engine
