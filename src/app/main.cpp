#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "platform/core/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "app/Console.h"
#include "platform/backends/WebBackend.h"
#else
#include "app/CheckCommand.h"
#include "app/ToyPicture.h"
#include "platform/backends/GameWindow.h"
#include "platform/backends/HeadlessBackend.h"
#endif

#ifdef __EMSCRIPTEN__

namespace {

// The page's frames go on after main has returned, so the game lives as long as the page.
std::unique_ptr<Game> pageGame;

}  // namespace

// A page has no command line: it always plays in the window, on the page's canvas, and none of the
// command line's tools (--check, --render-picture, --export, ...) is linked into the page's code.
int main() {
    engine::Log log;
    std::unique_ptr<engine::Backend> backend = engine::WebBackend::open(log);
    if (!backend) {
        return 2;
    }
    const CommandLine line;
    pageGame = Game::start(std::move(backend), line);
    return pageGame ? pageGame->play(line) : 2;
}

#else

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
        return CheckCommand::run(line, std::cout);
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
    std::unique_ptr<Game> game = Game::start(std::move(backend), line);
    if (!game) {
        return 2;
    }
    return game->play(line);
}

#endif

#ifdef __EMSCRIPTEN__
// What a page script (the browser test) may ask of the running game: the console's `get`, `find` and
// `prefs`, which only read, answered with the same JSON. Anything else is refused, so the page cannot
// play or change the game through here.
extern "C" EMSCRIPTEN_KEEPALIVE const char* toyring_query(const char* line) {
    static std::string reply;
    std::string error;
    const std::vector<std::string> words = Console::split(line, error);
    const bool reads =
        error.empty() && !words.empty() && (words[0] == "get" || words[0] == "find" || words[0] == "prefs");
    if (!pageGame) {
        reply = R"({"error":"the game has not started"})";
    } else if (!reads) {
        reply = R"({"error":"only get, find and prefs are answered here"})";
    } else {
        Console console(pageGame->engine(), nullptr);
        reply = console.execute(line);
    }
    return reply.c_str();
}
#endif
