/*
 * Joins a platform backend to the engine at start-up, and turns a captured frame into a PNG file.
 * The backend has to attach first; if that fails, no service is given anything. After that, System
 * and AudioOutput take ownership of the objects the backend makes.
 */
#include "platform/system/Backend.h"

#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioSink.h"
#include "platform/core/Engine.h"
#include "platform/encoding/Png.h"
#include "platform/storage/Files.h"
#include "platform/system/System.h"
#include "platform/system/UrlOpener.h"

namespace engine {

bool connect(Backend& backend, Engine& engine) {
    if (!backend.attach(engine)) {
        return false;
    }
    // A null opener, file exchange or vibrator is a valid answer: System tests each pointer before
    // using it.
    engine.service<System>().setUrlOpener(backend.linkOpener());
    engine.service<System>().setPlayerFiles(backend.playerFiles());
    engine.service<System>().setVibrator(backend.vibrator());
    engine.service<System>().setCanQuit(backend.canQuit());
    engine.service<AudioOutput>().setSink(backend.openAudioSink(engine.log()));
    return true;
}

bool savePicture(const Picture& picture, Engine& engine, const std::filesystem::path& file) {
    std::vector<std::uint8_t> rgb;
    // Widening before multiplying keeps the product out of int arithmetic.
    rgb.reserve(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 3);
    // Each pixel is four bytes and the fourth, alpha, is dropped: 8 bytes in give bytes 0-2 and
    // 4-6 out. The size of rgba must be a multiple of 4.
    for (std::size_t i = 0; i < picture.rgba.size(); i += 4) {
        rgb.insert(rgb.end(), picture.rgba.begin() + static_cast<std::ptrdiff_t>(i),
                   picture.rgba.begin() + static_cast<std::ptrdiff_t>(i + 3));
    }
    const std::optional<std::vector<std::uint8_t>> png =
        encodePng(picture.width, picture.height, PixelFormat::Rgb8, rgb, engine.log());
    if (!png) {
        engine.log().error("no screenshot: the picture could not be encoded as PNG");
        return false;
    }
    // writeBytes logs the file it could not write.
    return engine.files().writeBytes(file, *png);
}

}  // namespace engine
