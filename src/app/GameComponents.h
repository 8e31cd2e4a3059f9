#pragma once

namespace engine {
class ComponentRegistry;
}

// Registers every component kind of the game with the scene loader.
void registerGameComponents(engine::ComponentRegistry& registry);
