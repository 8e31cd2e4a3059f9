#pragma once

namespace engine {

class ComponentRegistry;

// Registers every component kind of the engine layer (colliders, renderers, cameras, timeline
// players, sound sources, interface widgets) with the scene loader. It stands above the engine's
// folders, so that core, at their bottom, knows none of them: whoever makes an engine for scenes
// registers these (registerGameComponents does, with the game's own).
void registerEngineComponents(ComponentRegistry& registry);

}  // namespace engine
