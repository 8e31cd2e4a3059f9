/*
 * Gathers the game's set-up of the engine in one place: the settings built from two folders and a
 * seed, and the component kinds that scenes may name. makeGameEngine() joins the two for a full
 * game, while Game::transferProgress() takes the settings alone.
 */
#include "app/GameComponents.h"

#include "board/BoardComponents.h"
#include "data/DataComponents.h"
#include "flow/FlowComponents.h"
#include "menu/MenuComponents.h"
#include "platform/EngineComponents.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "scene/SceneComponents.h"

// A new group of components has to be added here for makeGameEngine() to register it.
void registerGameComponents(engine::ComponentRegistry& registry) {
    engine::registerEngineComponents(registry);
    registerBoardComponents(registry);
    registerFlowComponents(registry);
    registerDataComponents(registry);
    registerMenuComponents(registry);
    registerSceneComponents(registry);
}

engine::EngineConfig gameEngineConfig(const std::filesystem::path& assets, const std::filesystem::path& data,
                                      std::optional<std::uint32_t> seed) {
    engine::EngineConfig config;
    config.assetsRoot = assets;
    config.persistentDataPath = data;
    config.dataPath = data;
    // An empty seed is passed on as empty, not turned into a number.
    config.seed = seed;
    return config;
}

std::unique_ptr<engine::Engine> makeGameEngine(const std::filesystem::path& assets,
                                               const std::filesystem::path& data,
                                               std::optional<std::uint32_t> seed) {
    auto made = std::make_unique<engine::Engine>(gameEngineConfig(assets, data, seed));
    // Registered before the engine is handed out, so that a caller can load a scene at once.
    registerGameComponents(made->registry());
    return made;
}
