// The game's side of the window benchmarks, one measure per run, printed on one line:
//
//   bench_game frame ASSETS W H N     the median milliseconds of a frame of the room with its toy,
//                                     with detailed graphics (frame-simple: with simple graphics)
//   bench_game list ASSETS W H N      the first frame of the three-piece toy list, then the median frame
//                                     while it stays open
//   bench_game capture ASSETS W H N   the median milliseconds the room's screen capture adds to its
//                                     frame, and of libpng alone writing the same picture at the
//                                     same level
//
// Frames are stepped as the window steps them, each waited for with glFinish so that what the
// drawing costs is counted in the frame that asked for it.

#include <SDL.h>
#define GL_GLES_PROTOTYPES 0
#include <GLES3/gl3.h>
#include <png.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchGame.h"
#include "app/Console.h"
#include "platform/backends/GameWindow.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/render/GraphicsSettings.h"
#include "scene/PicRenderTexture.h"
#include "scene/ScreenCapture.h"

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

void finish() {
    reinterpret_cast<PFNGLFINISHPROC>(SDL_GL_GetProcAddress("glFinish"))();
}

// The game as main() starts it, on a data folder of its own: a first start.
struct Game {
    Game(const std::filesystem::path& assets, glm::ivec2 size) {
        engine::WindowOptions options;
        options.pixels = size;
        options.vsync = false;  // a frame is measured, not the display's refresh
        engine::Log log;
        window = engine::GameWindow::open(options, log);
        if (!window) {
            throw std::runtime_error("no window");
        }
        engine = benchEngine(assets, data.path());
        if (!engine::connect(*window, *engine)) {
            throw std::runtime_error("no drawing");
        }
        engine->service<ScreenCapture>().setReadBack([this] { return window->capture(); });
        if (!engine->loadScene("Menu")) {
            throw std::runtime_error("the room did not load");
        }
    }
    ~Game() {
        engine->shutdown();
        engine.reset();
        window.reset();
    }

    double frame() {
        const auto start = Clock::now();
        window->frame(1.0f / 60.0f);
        finish();
        return millisecondsSince(start);
    }

    double frames(int count) {
        std::vector<double> times;
        for (int i = 0; i < count; ++i) {
            times.push_back(frame());
        }
        return median(times);
    }

    void command(Console& console, const std::string& line) {
        const std::string answer = console.execute(line);
        if (answer.find("\"error\"") != std::string::npos) {
            throw std::runtime_error(line + ": " + answer);
        }
    }

    DataDir data;
    std::unique_ptr<engine::GameWindow> window;
    std::unique_ptr<engine::Engine> engine;
};

// Past the start-up, the first uploads and the opening fade of the room.
constexpr int kSettle = 150;

void frameRun(Game& game, int count) {
    game.frames(kSettle);
    std::printf("%.4f\n", game.frames(count));
}

void listRun(Game& game, int count) {
    Console console(*game.engine, {});
    game.frames(kSettle);
    game.command(console, "press MenuOpenCanvas/KnotMenuOpenButton");
    game.frames(kSettle);  // the menu slides in
    const auto start = Clock::now();
    game.command(console, "call KnotMenu KnotMenuControl Toys3Load");
    game.frame();
    const double first = millisecondsSince(start);
    std::printf("%.4f %.4f\n", first, game.frames(count));
}

// libpng writing the picture to memory, as the capture's encoder does, at the same (default) level.
double libpngAlone(const RgbPicture& picture) {
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> bytes(PNG_IMAGE_PNG_SIZE_MAX(image));
    png_alloc_size_t size = bytes.size();
    const auto start = Clock::now();
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, picture.rgb.data(), 0, nullptr)) {
        throw std::runtime_error(std::string("libpng: ") + image.message);
    }
    return millisecondsSince(start);
}

// The capture is made inside a frame, once the frame is drawn, as the game makes it: its cost is what
// a frame with a capture takes over a frame without one.
void captureRun(Game& game, int count) {
    game.frames(kSettle);
    engine::Object& holder = game.engine->createObject("Capture");
    PicRenderTexture& capture = holder.addComponent<PicRenderTexture>();
    game.frame();  // its start step
    std::vector<double> captures;
    std::vector<double> floors;
    for (int i = 0; i < count; ++i) {
        const double plain = game.frames(9);
        capture.start();
        capture.save_picture = true;
        captures.push_back(game.frame() - plain);
        if (capture.save_picture) {  // cleared only by a capture that was made
            throw std::runtime_error("the capture was not made");
        }
        // The same picture for the floor, read outside a frame (so drawn once more for it).
        const std::optional<RgbPicture> picture = PicRenderTexture::toTexture2D(*game.engine, nullptr);
        floors.push_back(libpngAlone(*picture));
    }
    std::printf("%.4f %.4f\n", median(captures), median(floors));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 6) {
        std::fprintf(stderr, "usage: bench_game frame|frame-simple|list|capture ASSETS W H N\n");
        return 2;
    }
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::string mode = argv[1];
    const glm::ivec2 size{std::atoi(argv[3]), std::atoi(argv[4])};
    const int count = std::atoi(argv[5]);
    try {
        Game game(argv[2], size);
        if (game.window->size() != size) {
            throw std::runtime_error("the window opened at another size");
        }
        if (mode == "frame" || mode == "frame-simple") {
            game.engine->service<engine::GraphicsSettings>().overrideFor(mode == "frame");
            frameRun(game, count);
        } else if (mode == "list") {
            listRun(game, count);
        } else if (mode == "capture") {
            captureRun(game, count);
        } else {
            throw std::runtime_error("unknown measure " + mode);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_game: %s\n", e.what());
        return 1;
    }
    return 0;
}
