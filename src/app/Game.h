#pragma once

#include <memory>

#include "app/CommandLine.h"

namespace engine {
class Backend;
class Engine;
}  // namespace engine

// The game on one backend: the engine made on it, the room loaded, then played through the automation
// console, a script or the backend's own frames. The window, the headless run and the browser page all
// start and play through here.
class Game {
  public:
    // The scene the game starts in: the room with the menu and the toy.
    static constexpr const char* kRoomScene = "Menu";

    // Null when the game cannot run on the backend or its room does not load; the reasons are on
    // standard error (the engine's log echoes there).
    static std::unique_ptr<Game> start(std::unique_ptr<engine::Backend> backend, const CommandLine& line);
    // --export or --import on the backend's data folder (or --data-dir), without the room: the exit
    // status, with what was done or refused on standard output or error.
    static int transferProgress(const engine::Backend& backend, const CommandLine& line);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Plays as the command line asks; the exit status. The browser's backend only starts its frames
    // here, and the game goes on after this returns.
    int play(const CommandLine& line);

    engine::Engine& engine() { return *engine_; }

  private:
    Game(std::unique_ptr<engine::Backend> backend, std::unique_ptr<engine::Engine> engine);

    // The backend goes last: the engine's sound and drawing live on it.
    std::unique_ptr<engine::Backend> backend_;
    std::unique_ptr<engine::Engine> engine_;
};
