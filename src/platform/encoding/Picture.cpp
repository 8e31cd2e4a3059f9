#include "platform/encoding/Picture.h"

#include "platform/core/Log.h"

#include <png.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace engine {

namespace {

constexpr std::size_t kSignatureSize = 8;
constexpr std::size_t kChunkHeader = 8;  // length, type
constexpr std::size_t kChunkFrame = 12;  // length, type, checksum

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

std::uint32_t bigEndian32(const std::uint8_t* at) {
    return static_cast<std::uint32_t>(at[0]) << 24 | static_cast<std::uint32_t>(at[1]) << 16 |
           static_cast<std::uint32_t>(at[2]) << 8 | static_cast<std::uint32_t>(at[3]);
}

// libpng allocates the length that a chunk other than the pixels claims before it reads the chunk,
// so a file of a few bytes could cost a gigabyte: each such chunk up to the end marker must fit in what
// is left of the file. Pixel data (IDAT) is read a piece at a time, so a file cut short inside it is
// left to libpng, which says what is missing when the pixels are decoded, as it does for a file that
// stops inside a chunk's length or type.
bool chunksFit(std::span<const std::uint8_t> bytes, Log& log, std::string_view source) {
    std::size_t at = kSignatureSize;
    while (bytes.size() - at >= kChunkHeader) {
        const std::uint32_t length = bigEndian32(&bytes[at]);
        const bool pixels = std::memcmp(&bytes[at + 4], "IDAT", 4) == 0;
        const bool end = std::memcmp(&bytes[at + 4], "IEND", 4) == 0;
        if (bytes.size() - at < kChunkFrame || length > bytes.size() - at - kChunkFrame) {
            if (pixels) {
                break;
            }
            refuse(log, source,
                   "a chunk claims " + std::to_string(length) + " bytes, more than the file holds");
            return false;
        }
        at += kChunkFrame + length;
        if (end) {
            break;
        }
    }
    return true;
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

// Reads the header into `image`, refusing what no picture of the game may be: only PNG is read,
// whatever the name says (every other decoder is code the game does not need and a way in for a
// crafted file), with every chunk inside the file and a size within the cap. One line logged when
// refused. The caller frees the image, read or not.
bool readHeader(png_image& image, std::span<const std::uint8_t> bytes, Log& log, std::string_view source) {
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (bytes.size() < kSignatureSize || png_sig_cmp(bytes.data(), 0, kSignatureSize) != 0) {
        refuse(log, source, "not a PNG file");
        return false;
    }
    if (!chunksFit(bytes, log, source)) {
        return false;
    }
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        refuse(log, source, image.message);
        return false;
    }
    return sizeAllowed(image, log, source);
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

// Where an output pixel samples its source along one side: the two neighbours and the weight of the
// second, in 256ths.
struct Tap {
    int first;
    int second;
    unsigned weight;
};

// Taps for `count` output pixels from a side of `source` pixels, `scale` output pixels a source pixel,
// pixel centres matched.
std::vector<Tap> taps(int count, int source, double scale) {
    std::vector<Tap> out(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const double at = std::clamp((i + 0.5) / scale - 0.5, 0.0, static_cast<double>(source - 1));
        const int first = static_cast<int>(at);
        out[static_cast<std::size_t>(i)] = {first, std::min(first + 1, source - 1),
                                            static_cast<unsigned>(std::lround((at - first) * 256.0))};
    }
    return out;
}

std::uint8_t blend(unsigned a, unsigned b, unsigned weight) {
    return static_cast<std::uint8_t>((a * (256 - weight) + b * weight + 128) >> 8);
}

// Two scaled rows blended into one. In 16 bits, which the largest sum (255 × 256 + 128) still fits, so
// that the compiler can blend many bytes at once.
void blendRows(const std::uint8_t* upper, const std::uint8_t* lower, unsigned weight, std::size_t count,
               std::uint8_t* out) {
    const auto second = static_cast<std::uint16_t>(weight);
    const auto first = static_cast<std::uint16_t>(256 - weight);
    for (std::size_t i = 0; i < count; ++i) {
        const auto sum = static_cast<std::uint16_t>(upper[i] * first + lower[i] * second + 128);
        out[i] = static_cast<std::uint8_t>(sum >> 8);
    }
}

// One source row scaled across: RGB out of RGBA in.
void scaleRow(const std::uint8_t* rgba, const std::vector<Tap>& across, std::vector<std::uint8_t>& out) {
    std::uint8_t* o = out.data();
    for (const Tap& t : across) {
        const std::uint8_t* a = rgba + static_cast<std::size_t>(t.first) * 4;
        const std::uint8_t* b = rgba + static_cast<std::size_t>(t.second) * 4;
        *o++ = blend(a[0], b[0], t.weight);
        *o++ = blend(a[1], b[1], t.weight);
        *o++ = blend(a[2], b[2], t.weight);
    }
}

void fillRgb(std::uint8_t* out, std::size_t pixels, glm::u8vec3 colour) {
    for (std::size_t i = 0; i < pixels; ++i) {
        out[3 * i] = colour.x;
        out[3 * i + 1] = colour.y;
        out[3 * i + 2] = colour.z;
    }
}

}  // namespace

std::vector<std::uint8_t> fitToRgb(const Picture& picture, int width, int height, glm::u8vec3 margin) {
    const std::size_t outRow = static_cast<std::size_t>(width) * 3;
    std::vector<std::uint8_t> out(outRow * static_cast<std::size_t>(height));
    if (picture.width <= 0 || picture.height <= 0) {
        fillRgb(out.data(), out.size() / 3, margin);
        return out;
    }
    const double scale =
        std::min(static_cast<double>(width) / picture.width, static_cast<double>(height) / picture.height);
    const int fitWidth = std::clamp(static_cast<int>(std::lround(picture.width * scale)), 1, width);
    const int fitHeight = std::clamp(static_cast<int>(std::lround(picture.height * scale)), 1, height);
    const int left = (width - fitWidth) / 2;
    const int top = (height - fitHeight) / 2;
    const std::vector<Tap> across = taps(fitWidth, picture.width, scale);
    const std::vector<Tap> down = taps(fitHeight, picture.height, scale);
    const std::size_t sourceRow = static_cast<std::size_t>(picture.width) * 4;

    // Each source row is scaled across once, and kept while the rows below still blend with it.
    std::vector<std::uint8_t> upper(static_cast<std::size_t>(fitWidth) * 3);
    std::vector<std::uint8_t> lower(upper.size());
    int upperRow = -1;
    int lowerRow = -1;
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = out.data() + static_cast<std::size_t>(y) * outRow;
        if (y < top || y >= top + fitHeight) {
            fillRgb(row, static_cast<std::size_t>(width), margin);
            continue;
        }
        fillRgb(row, static_cast<std::size_t>(left), margin);
        fillRgb(row + static_cast<std::size_t>(left + fitWidth) * 3,
                static_cast<std::size_t>(width - left - fitWidth), margin);
        const Tap& t = down[static_cast<std::size_t>(y - top)];
        if (upperRow != t.first) {
            if (lowerRow == t.first) {
                std::swap(upper, lower);
                std::swap(upperRow, lowerRow);
            } else {
                scaleRow(picture.rgba.data() + static_cast<std::size_t>(t.first) * sourceRow, across, upper);
                upperRow = t.first;
            }
        }
        if (lowerRow != t.second) {
            scaleRow(picture.rgba.data() + static_cast<std::size_t>(t.second) * sourceRow, across, lower);
            lowerRow = t.second;
        }
        blendRows(upper.data(), lower.data(), t.weight, upper.size(),
                  row + static_cast<std::size_t>(left) * 3);
    }
    return out;
}

Picture composedOver(const Picture& below, const Picture& above) {
    Picture out{above.width, above.height, std::vector<std::uint8_t>(above.rgba.size())};
    if (below.width <= 0 || below.height <= 0) {
        out.rgba = above.rgba;
    }
    const std::vector<Tap> across =
        below.width > 0 ? taps(above.width, below.width, static_cast<double>(above.width) / below.width)
                        : std::vector<Tap>();
    const std::vector<Tap> down =
        below.height > 0 ? taps(above.height, below.height, static_cast<double>(above.height) / below.height)
                         : std::vector<Tap>();
    const auto at = [&below](int x, int y, int channel) -> unsigned {
        return below.rgba[(static_cast<std::size_t>(y) * below.width + x) * 4 + channel];
    };
    for (std::size_t y = 0; y < down.size(); ++y) {
        const Tap& v = down[y];
        for (std::size_t x = 0; x < across.size(); ++x) {
            const Tap& h = across[x];
            const std::size_t i = (y * static_cast<std::size_t>(above.width) + x) * 4;
            const unsigned alpha = above.rgba[i + 3];
            for (int c = 0; c < 3; ++c) {
                const unsigned scene =
                    blend(blend(at(h.first, v.first, c), at(h.second, v.first, c), h.weight),
                          blend(at(h.first, v.second, c), at(h.second, v.second, c), h.weight), v.weight);
                out.rgba[i + c] = static_cast<std::uint8_t>(
                    std::min(255u, above.rgba[i + c] + (scene * (255 - alpha) + 127) / 255));
            }
        }
    }
    for (std::size_t i = 3; i < out.rgba.size(); i += 4) {
        out.rgba[i] = 255;
    }
    return out;
}

std::optional<Picture> decodePicture(std::span<const std::uint8_t> bytes, Log& log, std::string_view source) {
    png_image image{};
    const std::unique_ptr<png_image, ImageRelease> release(&image);
    if (!readHeader(image, bytes, log, source)) {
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

std::optional<glm::ivec2> pngHeaderSize(std::span<const std::uint8_t> start, Log& log,
                                        std::string_view source) {
    if (start.size() < kSignatureSize || png_sig_cmp(start.data(), 0, kSignatureSize) != 0) {
        refuse(log, source, "not a PNG file");
        return std::nullopt;
    }
    constexpr std::uint32_t kHeaderLength = 13;
    if (start.size() < kPngHeaderBytes || bigEndian32(&start[kSignatureSize]) != kHeaderLength ||
        std::memcmp(&start[kSignatureSize + 4], "IHDR", 4) != 0) {
        refuse(log, source, "no picture header after the PNG signature");
        return std::nullopt;
    }
    png_image image{};
    image.width = bigEndian32(&start[kSignatureSize + kChunkHeader]);
    image.height = bigEndian32(&start[kSignatureSize + kChunkHeader + 4]);
    if (!sizeAllowed(image, log, source)) {
        return std::nullopt;
    }
    return glm::ivec2(static_cast<int>(image.width), static_cast<int>(image.height));
}

std::optional<Picture> loadPictureFile(const std::filesystem::path& path, Log& log) {
    const std::optional<std::vector<std::uint8_t>> bytes = readFile(path, log);
    if (!bytes) {
        return std::nullopt;
    }
    return decodePicture(*bytes, log, path.string());
}

}  // namespace engine
