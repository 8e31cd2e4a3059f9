// Picture decoding and the size read before it: any bytes, as a toy picture or a texture file may hold them.
#include "platform/encoding/Picture.h"

#include <algorithm>

#include "FuzzWorld.h"
#include "platform/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Log log;
    log.setEcho(false);
    const auto picture = engine::decodePicture({data, size}, log, "fuzz.png");
    // A texture reads the size from the header first and decodes when first drawn: the two must agree.
    const auto header =
        engine::pngHeaderSize({data, std::min(size, engine::kPngHeaderBytes)}, log, "fuzz.png");
    if (picture) {
        fuzzCheck(log.take().empty(), "a decoded picture logs nothing");
        fuzzCheck(header && header->x == picture->width && header->y == picture->height,
                  "the header gives the decoded size");
        fuzzCheck(picture->width > 0 && picture->height > 0, "a decoded picture has pixels");
        const auto pixels =
            static_cast<std::uint64_t>(picture->width) * static_cast<std::uint64_t>(picture->height);
        fuzzCheck(pixels <= engine::kMaxPicturePixels, "a decoded picture is within the cap");
        fuzzCheck(picture->rgba.size() == pixels * 4, "a decoded picture has four bytes a pixel");
    } else {
        fuzzCheck(log.take().size() == (header ? 1u : 2u), "a refused picture is logged once a read");
    }
    return 0;
}
