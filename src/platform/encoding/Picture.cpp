#include "platform/encoding/Picture.h"

#include "platform/core/Log.h"

#include <stb_image.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace engine {

namespace {

struct StbFree {
    void operator()(stbi_uc* pixels) const { stbi_image_free(pixels); }
};
using StbPixels = std::unique_ptr<stbi_uc, StbFree>;

struct FileClose {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// stb_image hands out its pixels with their size; this copies them into a Picture.
Picture toPicture(const StbPixels& pixels, int width, int height) {
    Picture image;
    image.width = width;
    image.height = height;
    const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    image.rgba.assign(pixels.get(), pixels.get() + size);
    return image;
}

}  // namespace

std::optional<Picture> decodePicture(std::span<const std::uint8_t> bytes, Log& log, std::string_view source) {
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        log.error("cannot decode image " + std::string(source) + ": " + std::to_string(bytes.size()) +
                  " bytes is more than the decoder takes");
        return std::nullopt;
    }
    int width = 0;
    int height = 0;
    int channelsInFile = 0;
    StbPixels pixels(stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height,
                                           &channelsInFile, 4));
    if (!pixels) {
        log.error("cannot decode image " + std::string(source) + ": " + stbi_failure_reason());
        return std::nullopt;
    }
    return toPicture(pixels, width, height);
}

std::optional<Picture> loadPictureFile(const std::filesystem::path& path, Log& log) {
    std::unique_ptr<std::FILE, FileClose> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        log.error("cannot open image " + path.string() + ": " + std::strerror(errno));
        return std::nullopt;
    }
    int width = 0;
    int height = 0;
    int channelsInFile = 0;
    StbPixels pixels(stbi_load_from_file(file.get(), &width, &height, &channelsInFile, 4));
    if (!pixels) {
        log.error("cannot decode image " + path.string() + ": " + stbi_failure_reason());
        return std::nullopt;
    }
    return toPicture(pixels, width, height);
}

}  // namespace engine
