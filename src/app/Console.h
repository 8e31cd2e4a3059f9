#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

// The automation console: one command in, exactly one JSON object out, for tests and authors.
class Console {
  public:
    // `render` draws a frame (the window backend) and `screenshot` saves the last one; the headless
    // run leaves both empty.
    struct Backend {
        std::function<void()> render;
        std::function<bool(const std::string& file, std::string& error)> screenshot;
    };

    Console(engine::Engine& engine, Backend backend);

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
    std::string press(const std::vector<std::string>& words);
    std::string call(const std::vector<std::string>& words);
    std::string get(const std::vector<std::string>& words);
    std::string find(const std::vector<std::string>& words);
    std::string locate(const std::vector<std::string>& words);
    std::string prefs();
    std::string log();

    engine::Engine& engine_;
    Backend backend_;
    float frameTime_ = 1.0f / 60.0f;
    bool quitting_ = false;
};
