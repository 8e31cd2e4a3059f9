#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Console.h"
#include "app/GameComponents.h"
#include "platform/backends/GameWindow.h"
#include "platform/backends/SdlPaths.h"
#include "platform/core/Engine.h"
#include "scene/ScreenCapture.h"

namespace {

// The scene the game starts in: the room with the menu and the toy.
constexpr const char* kRoomScene = "Menu";

engine::EngineConfig configFor(const CommandLine& line) {
    engine::EngineConfig config;
    config.assetsRoot = line.assetsDir ? std::filesystem::path(*line.assetsDir)
                                       : std::filesystem::path(TOYRING_DEFAULT_ASSETS);
    config.persistentDataPath = line.dataDir ? std::filesystem::path(*line.dataDir) : engine::sdlPrefPath();
    config.dataPath = config.persistentDataPath;
    config.seed = line.seed;
    return config;
}

// Answers each command on its own line, flushed, so that a driving program can wait for it. Given an
// engine, it also stops once the game has quit (its window was closed).
int runCommands(Console& console, std::istream& in, const engine::Engine* stopWhenQuit = nullptr) {
    std::string line;
    while (!console.quitting() && !(stopWhenQuit && stopWhenQuit->quitRequested()) &&
           std::getline(in, line)) {
        const std::string reply = console.execute(line);
        if (!reply.empty()) {
            std::fputs(reply.c_str(), stdout);
            std::fputc('\n', stdout);
            std::fflush(stdout);
        }
    }
    return 0;
}

int runHeadless(engine::Engine& engine, const CommandLine& line) {
    Console console(engine, {});
    if (line.script) {
        std::ifstream script(*line.script);
        if (!script) {
            std::fprintf(stderr, "toyring: cannot read the script '%s'\n", line.script->c_str());
            return 2;
        }
        runCommands(console, script);
    }
    if (line.console && !console.quitting()) {
        runCommands(console, std::cin);
    }
    if (!line.script && !line.console) {
        const int frames = line.frames.value_or(1);
        for (int i = 0; i < frames && !engine.quitRequested(); ++i) {
            engine.frame(console.frameTime());
        }
    }
    return 0;
}

// The automation console over a window: the console drives the frames and the input as it does
// headless, and each frame it steps is drawn and shown, so `screenshot` has a picture to save.
int runConsoleInWindow(engine::Engine& engine, engine::GameWindow& window, const CommandLine& line) {
    Console console(engine, {[&window] { window.present(); },
                             [&window](const std::string& file, std::string& error) {
                                 return window.screenshot(file, error);
                             }});
    if (line.script) {
        std::ifstream script(*line.script);
        if (!script) {
            std::fprintf(stderr, "toyring: cannot read the script '%s'\n", line.script->c_str());
            return 2;
        }
        runCommands(console, script, &engine);
    }
    if (line.console && !console.quitting()) {
        runCommands(console, std::cin, &engine);
    }
    return 0;
}

int runWindow(const CommandLine& line) {
    std::string error;
    const std::unique_ptr<engine::GameWindow> window = engine::GameWindow::open({}, error);
    if (!window) {
        std::fprintf(stderr,
                     "toyring: cannot open the game window: %s\n"
                     "On a machine without a display, run it with --headless "
                     "(for example: toyring --headless --console)\n",
                     error.c_str());
        return 2;
    }
    // Made after the window, so that it goes first: its sound device closes while SDL still runs.
    engine::Engine engine(configFor(line));
    registerGameComponents(engine.registry());
    if (!window->attach(engine, error)) {
        std::fprintf(stderr, "toyring: cannot draw in the window: %s\n", error.c_str());
        return 1;
    }
    // The game captures the screen from a frame step, before the frame is drawn: the window draws the
    // scene as it stands and reads that back.
    engine.service<ScreenCapture>().setReadBack([&window] { return window->capture(); });
    if (!engine.loadScene(kRoomScene)) {
        std::fprintf(stderr, "toyring: the room could not be loaded from %s; see the lines above\n",
                     configFor(line).assetsRoot.c_str());
        return 2;
    }
    int status = 0;
    if (line.console || line.script) {
        status = runConsoleInWindow(engine, *window, line);
    } else {
        window->run(line.frames);
    }
    if (line.screenshot && !window->screenshot(*line.screenshot, error)) {
        std::fprintf(stderr, "toyring: no screenshot: %s\n", error.c_str());
        status = 1;
    }
    engine.shutdown();
    return status;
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
    if (!line.headless) {
        return runWindow(line);
    }

    if (line.screenshot) {
        std::fprintf(stderr, "toyring: --screenshot needs the window; run without --headless\n");
        return 2;
    }
    engine::Engine engine(configFor(line));
    registerGameComponents(engine.registry());
    if (!engine.loadScene(kRoomScene)) {
        std::fprintf(stderr, "toyring: the room could not be loaded from %s; see the lines above\n",
                     configFor(line).assetsRoot.c_str());
        return 2;
    }
    const int status = runHeadless(engine, line);
    engine.shutdown();
    return status;
}
