#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Console.h"
#include "app/GameComponents.h"
#include "platform/backends/SdlPaths.h"
#include "platform/core/Engine.h"

namespace {

engine::EngineConfig configFor(const CommandLine& line) {
    engine::EngineConfig config;
    config.assetsRoot = line.assetsDir ? std::filesystem::path(*line.assetsDir)
                                       : std::filesystem::path(TOYRING_DEFAULT_ASSETS);
    config.persistentDataPath = line.dataDir ? std::filesystem::path(*line.dataDir) : engine::sdlPrefPath();
    config.dataPath = config.persistentDataPath;
    config.seed = line.seed;
    return config;
}

// Answers each command on its own line, flushed, so that a driving program can wait for it.
int runCommands(Console& console, std::istream& in) {
    std::string line;
    while (!console.quitting() && std::getline(in, line)) {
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
        std::fprintf(stderr,
                     "toyring: this build has no window yet; run it with --headless "
                     "(for example: toyring --headless --console)\n");
        return 2;
    }

    engine::Engine engine(configFor(line));
    registerGameComponents(engine.registry());
    engine.loadScene("Menu");
    const int status = runHeadless(engine, line);
    engine.shutdown();
    return status;
}
