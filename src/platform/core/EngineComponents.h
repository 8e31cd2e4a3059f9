#pragma once

namespace engine {

class ComponentRegistry;

// Registers every component kind of the engine layer with the scene loader.
void registerEngineComponents(ComponentRegistry& registry);

}  // namespace engine
