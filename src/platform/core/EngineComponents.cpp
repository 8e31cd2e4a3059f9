/*
 * Adds the box collider, the sphere collider and the rigid body to the given registry, so that it
 * knows these component kinds.
 */
#include "platform/core/EngineComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace engine {

void registerEngineComponents(ComponentRegistry& registry) {
    registry.add<BoxCollider>();
    registry.add<SphereCollider>();
    registry.add<Rigidbody>();
}

}  // namespace engine
