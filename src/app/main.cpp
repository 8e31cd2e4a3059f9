#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/AssetCheck.h"
#include "app/CommandLine.h"
#include "app/Game.h"
#include "app/ToyPicture.h"
#include "platform/backends/GameWindow.h"
#include "platform/backends/HeadlessBackend.h"
#include "platform/core/Log.h"

namespace {

// The backend the command line asks for; null, with the reason on standard error, when it cannot run.
std::unique_ptr<engine::Backend> backendFor(const CommandLine& line) {
    if (line.headless) {
        return std::make_unique<engine::HeadlessBackend>(line.size);
    }
    engine::WindowOptions options;
    options.pixels = line.size;
    engine::Log log;
    std::unique_ptr<engine::GameWindow> window = engine::GameWindow::open(options, log);
    if (!window) {
        std::fprintf(stderr,
                     "toyring: on a machine without a display, run it with --headless "
                     "(for example: toyring --headless --console)\n");
    }
    return window;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const CommandLine line = CommandLine::parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!error.empty()) {
        std::fprintf(stderr, "toyring: %s\n\n%s", error.c_str(), CommandLine::usage());
        return 2;
    }
    if (line.help) {
        std::fputs(CommandLine::usage(), stdout);
        return 0;
    }
    if (line.version) {
        std::printf("toyring %s\n", TOYRING_VERSION);
        return 0;
    }
    if (line.check) {
        return AssetCheck::run(line.assetsRoot(), std::cout);
    }
    if (line.renderPicture) {
        return ToyPicture::render(line, line.renderPicture->toy, line.renderPicture->file);
    }
    if (line.headless && line.screenshot) {
        std::fprintf(stderr, "toyring: --screenshot needs the window; run without --headless\n");
        return 2;
    }
    if (line.exportFile || line.importFile) {
        return Game::transferProgress(engine::HeadlessBackend(line.size), line);
    }
    std::unique_ptr<engine::Backend> backend = backendFor(line);
    if (!backend) {
        return 2;
    }
    const std::unique_ptr<Game> game = Game::start(std::move(backend), line);
    if (!game) {
        return 2;
    }
    return game->play(line);
}
