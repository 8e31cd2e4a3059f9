#include "menu/MenuComponents.h"

#include "menu/KnotMenuControl.h"
#include "platform/core/ComponentRegistry.h"

void registerMenuComponents(engine::ComponentRegistry& registry) {
    registry.add<KnotMenuControl>();
}
