/*
 * Gives each test an engine with a private data folder that outlives engine restarts. TestEngine
 * owns both, and its constructor builds the first engine through restart, the same path later
 * restarts take. Only engine components are registered here, so callers register the game's own
 * after every restart.
 */
#include "support/TestEngine.h"

#include <unistd.h>
#include <atomic>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/EngineComponents.h"

namespace testing_support {

// Process id plus counter keeps parallel runs and several folders in one process apart, as in
// toyring-test-4321-0.
TempDir::TempDir() {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("toyring-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Clears leftovers from an earlier process that had the same id.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

void TempDir::write(std::string_view relative, std::string_view text) const {
    const std::filesystem::path file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

TempDir::~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

TestEngine::TestEngine(std::filesystem::path assets, std::uint32_t seed)
    : assets_(std::move(assets)), seed_(seed) {
    restart();
}

void TestEngine::restart() {
    // The old engine is gone before the new one opens the same folder; references taken from get()
    // dangle afterwards.
    if (engine_) {
        engine_->shutdown();
        engine_.reset();
    }
    engine::EngineConfig config;
    config.assetsRoot = assets_;
    config.persistentDataPath = data_.path();
    config.dataPath = data_.path();
    config.seed = seed_;
    engine_ = std::make_unique<engine::Engine>(config);
    engine::registerEngineComponents(engine_->registry());
    engine_->log().setEcho(false);
}

void TestEngine::step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) {
        engine_->frame(dt);
    }
}

engine::Json parse(const std::string& text) {
    return engine::Json::parse(text);
}

std::vector<std::string> errorLines(engine::Log& log) {
    std::vector<std::string> lines;
    // Lines of other levels are drained and dropped too.
    for (const engine::LogLine& line : log.take()) {
        if (line.level == engine::LogLevel::Error) {
            lines.push_back(line.text);
        }
    }
    return lines;
}

}  // namespace testing_support
