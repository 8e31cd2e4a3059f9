#include "data/DataComponents.h"

#include "platform/core/ComponentRegistry.h"

void registerDataComponents(engine::ComponentRegistry& registry) { (void)registry; }
