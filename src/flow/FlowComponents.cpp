#include "flow/FlowComponents.h"

#include "platform/core/ComponentRegistry.h"

void registerFlowComponents(engine::ComponentRegistry& registry) { (void)registry; }
