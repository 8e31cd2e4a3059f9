/*
 * Keeps the game components registered across engine restarts and counts toys by tag.
 */
#include "support/GameRoom.h"

#include "app/GameComponents.h"
#include "data/SceneTags.h"
#include "platform/core/Object.h"

namespace testing_support {

GameRoom::GameRoom(std::filesystem::path assets, std::uint32_t seed) : engine_(std::move(assets), seed) {
    registerGameComponents(engine().registry());
}

void GameRoom::restartEngine() {
    // The restart builds a new engine with its own registry, and pointers into the old one dangle.
    engine_.restart();
    registerGameComponents(engine().registry());
}

int GameRoom::toyCount() const {
    int count = 0;
    for (const auto& root : engine().roots()) {
        // Only root objects are looked at.
        count += root->tag() == SceneTags::kToy && !root->destroyed();
    }
    return count;
}

}  // namespace testing_support
