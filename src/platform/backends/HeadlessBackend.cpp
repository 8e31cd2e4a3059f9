#include "platform/backends/HeadlessBackend.h"

#include "platform/audio/AudioSink.h"
#include "platform/backends/SdlPaths.h"
#include "platform/core/Engine.h"
#include "platform/system/UrlOpener.h"

namespace engine {

std::filesystem::path HeadlessBackend::dataFolder() const {
    return sdlPrefPath();
}

bool HeadlessBackend::attach(Engine& engine) {
    engine_ = &engine;
    if (screenSize_) {
        engine.input().setScreenSize(glm::vec2(*screenSize_));
    }
    return true;
}

// Silent by design: no device is looked for, so none is missed.
std::unique_ptr<AudioSink> HeadlessBackend::openAudioSink(Log&) {
    return nullptr;
}

// Links are checked and recorded by the game (tests read them there); none leaves the machine.
std::unique_ptr<UrlOpener> HeadlessBackend::linkOpener() {
    return nullptr;
}

void HeadlessBackend::run(std::optional<int> frames) {
    const int count = frames.value_or(1);
    for (int i = 0; i < count && !engine_->quitRequested(); ++i) {
        engine_->frame(kFrameTime);
    }
}

}  // namespace engine
