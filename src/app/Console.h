#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/backends/KeyBindings.h"

namespace engine {
class Backend;
class Engine;
}  // namespace engine

// The automation console: one command in, exactly one JSON object out, for tests and authors.
class Console {
  public:
    // Each frame a command steps is drawn and shown by the backend, which keeps answering its platform
    // (a closed window quits) but hands no input of its own to the game. Without a backend nothing is
    // drawn and there is nothing to take a screenshot of.
    Console(engine::Engine& engine, engine::Backend* backend);

    // Runs one command line and returns its one-line JSON answer; empty for a blank line.
    std::string execute(const std::string& line);
    // After `quit`, or once the game itself asked to quit (its exit button).
    bool quitting() const;
    float frameTime() const { return frameTime_; }

    // Splits a command line at spaces; "double quotes" keep spaces inside one word.
    static std::vector<std::string> split(const std::string& line, std::string& error);

  private:
    std::string run(const std::vector<std::string>& words);
    void step(int frames);
    std::string drag(const std::vector<std::string>& words);
    std::string key(const std::vector<std::string>& words);
    std::string press(const std::vector<std::string>& words);
    std::string call(const std::vector<std::string>& words);
    std::string get(const std::vector<std::string>& words);
    std::string find(const std::vector<std::string>& words);
    std::string locate(const std::vector<std::string>& words);
    std::string prefs();
    std::string log();

    engine::Engine& engine_;
    engine::Backend* backend_;
    float frameTime_ = 1.0f / 60.0f;
    bool quitting_ = false;
    // The window's own key bindings, read when the first key is pressed.
    std::optional<engine::KeyBindings> keys_;
};
