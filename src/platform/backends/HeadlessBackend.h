#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "platform/system/Backend.h"
#include "platform/system/PlayerFiles.h"

namespace engine {

// The game without a window, for tests and tools: nothing is drawn or heard, input comes only from the
// automation console, and frames run as fast as they can, each a fixed sixtieth of a second.
class HeadlessBackend : public Backend {
  public:
    static constexpr float kFrameTime = 1.0f / 60.0f;

    // The screen the game lays its interface out for; the engine's reference screen when none is given.
    explicit HeadlessBackend(std::optional<glm::ivec2> screenSize = std::nullopt) : screenSize_(screenSize) {}

    std::filesystem::path dataFolder() const override;
    bool attach(Engine& engine) override;
    std::unique_ptr<AudioSink> openAudioSink(Log& log) override;
    std::unique_ptr<UrlOpener> linkOpener() override;
    // The player reaches the data folder: the files stay there.
    std::unique_ptr<PlayerFiles> playerFiles() override { return nullptr; }
    void pollInput(bool) override {}
    void present() override {}
    std::optional<Picture> capture() override { return std::nullopt; }
    // `frames` frames, one when not given.
    void run(std::optional<int> frames) override;

  private:
    std::optional<glm::ivec2> screenSize_;
    Engine* engine_ = nullptr;
};

}  // namespace engine
