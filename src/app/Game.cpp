/*
 * Builds a playable game from a backend and the command line, runs it and turns the outcome into
 * an exit status. start() makes the engine, connects it to the backend, chooses the toy and loads
 * the room in that order, and hands out a Game only when all of it worked. play() then drives the
 * frames through commands or through the backend. transferProgress() stands apart, with a
 * short-lived engine of its own and no room.
 */
#include "app/Game.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "app/Console.h"
#include "app/GameComponents.h"
#include "app/ToyPreview.h"
#include "app/ToyStart.h"
#include "data/DataManager.h"
#include "data/ProgressFile.h"
#include "platform/core/Engine.h"
#include "platform/render/GraphicsSettings.h"
#include "platform/system/Backend.h"
#include "scene/ScreenCapture.h"

namespace {

std::filesystem::path dataFolderFor(const CommandLine& line, const engine::Backend& backend) {
    return line.dataDir ? std::filesystem::path(*line.dataDir) : backend.dataFolder();
}

// Answers each command on its own line, flushed, so that a driving program can wait for it. Stops at
// `quit` or once the game itself has quit (its window was closed).
void runCommands(Console& console, std::istream& in) {
    std::string line;
    // quitting() is asked before the read, so that after `quit` the loop does not wait for another
    // line of input.
    while (!console.quitting() && std::getline(in, line)) {
        const std::string reply = console.execute(line);
        // A blank line gets no answer at all, so a driving program must not wait for one.
        if (!reply.empty()) {
            std::fputs(reply.c_str(), stdout);
            std::fputc('\n', stdout);
            std::fflush(stdout);
        }
    }
}

}  // namespace

Game::Game(std::unique_ptr<engine::Backend> backend, std::unique_ptr<engine::Engine> engine)
    : backend_(std::move(backend)), engine_(std::move(engine)) {}

// Shuts the engine down while the backend still exists; the members then go in reverse order,
// engine first.
Game::~Game() {
    engine_->shutdown();
}

std::unique_ptr<Game> Game::start(std::unique_ptr<engine::Backend> backend, const CommandLine& line) {
    auto engine = makeGameEngine(line.assetsRoot(), dataFolderFor(line, *backend), line.seed);
    if (line.detailedGraphics) {
        engine->service<engine::GraphicsSettings>().overrideFor(*line.detailedGraphics);
    }
    if (!engine::connect(*backend, *engine)) {
        return nullptr;
    }
    // The game captures the screen once the frame is drawn (see PicRenderTexture): the backend reads
    // back the frame it has just drawn.
    engine::Backend* drawing = backend.get();
    engine->service<ScreenCapture>().setReadBack([drawing] { return drawing->capture(); });
    // The toy is chosen before the room is loaded, and a toy that fails ends the start before the
    // room is tried.
    if (line.toy && !ToyStart::choose(*engine, *line.toy)) {
        std::fprintf(stderr, "toyring: the toy '%s' cannot be loaded; see the line above\n",
                     line.toy->c_str());
        return nullptr;
    }
    if (!engine->loadScene(kRoomScene)) {
        std::fprintf(stderr, "toyring: the room could not be loaded from %s; see the lines above\n",
                     line.assetsRoot().c_str());
        return nullptr;
    }
    if (line.preview) {
        // parse() sets a toy with every preview, so the optional holds a name here.
        engine->createObject("ToyPreview").addComponent<ToyPreview>().toy = *line.toy;
    }
    // The constructor is private, which rules out std::make_unique.
    return std::unique_ptr<Game>(new Game(std::move(backend), std::move(engine)));
}

// Needs exportFile or importFile to be set: without the first, the second is read unasked. The
// game's components are not registered, since the one used is added directly by its type.
int Game::transferProgress(const engine::Backend& backend, const CommandLine& line) {
    engine::Engine engine(gameEngineConfig(line.assetsRoot(), dataFolderFor(line, backend), line.seed));
    // The data manager alone, for its save key and the save file: no room is loaded.
    DataManager& manager = engine.createObject("DataManager").addComponent<DataManager>();
    std::string message;
    // An import succeeds only as Stored; any other result prints its message to standard error and
    // gives status 1.
    const bool done = line.exportFile ? ProgressFile::exportTo(engine, manager, *line.exportFile, message)
                                      : ProgressFile::importFrom(engine, manager, *line.importFile,
                                                                 message) == ProgressFile::Imported::Stored;
    std::fprintf(done ? stdout : stderr, "toyring: %s\n", message.c_str());
    engine.shutdown();
    return done ? 0 : 1;
}

// Gives 0 on success, 1 when a wanted screenshot was not saved and 2 when the script cannot be
// read.
int Game::play(const CommandLine& line) {
    if (line.console || line.script) {
        Console console(*engine_, backend_.get());
        if (line.script) {
            std::ifstream script(*line.script);
            if (!script) {
                std::fprintf(stderr, "toyring: cannot read the script '%s'\n", line.script->c_str());
                return 2;
            }
            // With both options the script runs first and standard input follows on the same
            // Console, so state carries over. A `quit` in the script leaves standard input unread.
            runCommands(console, script);
        }
        if (line.console) {
            runCommands(console, std::cin);
        }
    } else {
        // Only this branch looks at --frames; with a console or script, the commands decide how
        // many frames are stepped.
        backend_->run(line.frames);
    }
    if (line.screenshot) {
        const std::optional<engine::Picture> shown = backend_->capture();
        if (!shown || !engine::savePicture(*shown, *engine_, *line.screenshot)) {
            std::fprintf(stderr, "toyring: no screenshot was saved; see the lines above\n");
            return 1;
        }
    }
    return 0;
}
