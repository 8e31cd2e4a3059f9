// Picture decoding: any bytes, as a toy picture or a texture file may hold them.
#include "platform/encoding/Picture.h"
#include "FuzzWorld.h"
#include "platform/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Log log;
    log.setEcho(false);
    const auto picture = engine::decodePicture({data, size}, log, "fuzz.png");
    if (picture) {
        fuzzCheck(picture->width > 0 && picture->height > 0, "a decoded picture has pixels");
        const auto pixels =
            static_cast<std::uint64_t>(picture->width) * static_cast<std::uint64_t>(picture->height);
        fuzzCheck(pixels <= engine::kMaxPicturePixels, "a decoded picture is within the cap");
        fuzzCheck(picture->rgba.size() == pixels * 4, "a decoded picture has four bytes a pixel");
    } else {
        fuzzCheck(log.take().size() == 1, "a refused picture is logged once");
    }
    return 0;
}
