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

// Decodes PNG or JPEG bytes (whatever stb_image reads) to RGBA8. `source` names the bytes in the error
// line (a file path, a resource name). nullopt, with the decoder's reason logged, when they do not decode.
std::optional<Picture> decodePicture(std::span<const std::uint8_t> bytes, Log& log, std::string_view source);

// Reads and decodes an image file; a file that cannot be opened or decoded is logged with its path.
std::optional<Picture> loadPictureFile(const std::filesystem::path& path, Log& log);

}  // namespace engine
