#pragma once

namespace engine {
class ComponentRegistry;
}

// Registers the component kinds of the room's dressing (appearance, camera, movers, capture) with the
// scene loader.
void registerSceneComponents(engine::ComponentRegistry& registry);
