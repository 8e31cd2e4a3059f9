#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"

namespace testing_support {

// A folder of its own for one test, removed afterwards.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }
    // Writes `text` to the file at `relative` below the folder, making the folders on the way.
    void write(std::string_view relative, std::string_view text) const;

  private:
    std::filesystem::path path_;
};

// An engine over the given assets with a fresh data folder, echo of the log off.
class TestEngine {
  public:
    explicit TestEngine(std::filesystem::path assets = TOYRING_ASSETS, std::uint32_t seed = 1);
    engine::Engine& operator*() { return *engine_; }
    engine::Engine* operator->() { return engine_.get(); }
    engine::Engine& get() { return *engine_; }
    const std::filesystem::path& dataDir() const { return data_.path(); }
    // Runs `frames` frames of `dt` seconds.
    void step(int frames = 1, float dt = 1.0f / 60.0f);
    // Ends this engine (flushing what it keeps) and starts a new one on the same data folder.
    void restart();

  private:
    TempDir data_;
    std::filesystem::path assets_;
    std::uint32_t seed_;
    std::unique_ptr<engine::Engine> engine_;
};

// The error lines the log took since it was last read, oldest first.
std::vector<std::string> errorLines(engine::Log& log);

// The JSON text of a file written for a test, as a parsed value.
engine::Json parse(const std::string& text);

}  // namespace testing_support
