#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "app/GameComponents.h"
#include "platform/core/Engine.h"

// A data folder of its own for each game a benchmark starts, so no run finds the last one's save;
// removed when it goes.
class DataDir {
  public:
    DataDir() {
        static std::atomic<int> counter{0};
        path_ = std::filesystem::temp_directory_path() /
                ("toyring-bench-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(path_);
    }
    ~DataDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    DataDir(const DataDir&) = delete;
    DataDir& operator=(const DataDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// The engine as main() makes it, on `assets` with the player's data in `data`, with the game's
// components and a fixed seed so that runs repeat; its log stays quiet, so it does not time the terminal.
inline std::unique_ptr<engine::Engine> benchEngine(const std::filesystem::path& assets,
                                                   const std::filesystem::path& data) {
    auto made = makeGameEngine(assets, data, 1);
    made->log().setEcho(false);
    return made;
}
