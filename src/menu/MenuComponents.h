#pragma once

namespace engine {
class ComponentRegistry;
}

// Registers the component kinds of this subsystem with the scene loader.
void registerMenuComponents(engine::ComponentRegistry& registry);
