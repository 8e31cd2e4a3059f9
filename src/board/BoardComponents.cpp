#include "board/BoardComponents.h"

#include "platform/core/ComponentRegistry.h"

void registerBoardComponents(engine::ComponentRegistry& registry) { (void)registry; }
