#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

namespace engine {
class ComponentRegistry;
class Engine;
struct EngineConfig;
}  // namespace engine

// Registers every component kind of the game with the scene loader: the engine's and the game's own.
void registerGameComponents(engine::ComponentRegistry& registry);

// The game's engine settings: its assets, and the player's data (the save, the preferences and the
// game's own files) in one folder. A seed repeats a run.
engine::EngineConfig gameEngineConfig(const std::filesystem::path& assets, const std::filesystem::path& data,
                                      std::optional<std::uint32_t> seed);

// The engine on those settings with the game's components registered: what main(), the benchmarks and
// the fuzz targets all run.
std::unique_ptr<engine::Engine> makeGameEngine(const std::filesystem::path& assets,
                                               const std::filesystem::path& data,
                                               std::optional<std::uint32_t> seed);
