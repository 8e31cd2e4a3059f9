/*
 * Adds the save-data component, DataManager, to the engine's component registry.
 */
#include "data/DataComponents.h"

#include "data/DataManager.h"
#include "platform/core/ComponentRegistry.h"

void registerDataComponents(engine::ComponentRegistry& registry) {
    registry.add<DataManager>();
}
