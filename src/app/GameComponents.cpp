#include "app/GameComponents.h"

#include "platform/core/ComponentRegistry.h"

void registerGameComponents(engine::ComponentRegistry& registry) {
    (void)registry;
}
