/*
 * Adds the four menu component kinds to the registry it is given; a new kind needs its own line
 * here.
 */
#include "menu/MenuComponents.h"

#include "menu/ButtonOpenUrl.h"
#include "menu/DefaultButtonScript.h"
#include "menu/KnotMenuControl.h"
#include "menu/ProgressPanel.h"
#include "platform/core/ComponentRegistry.h"

void registerMenuComponents(engine::ComponentRegistry& registry) {
    registry.add<KnotMenuControl>();
    registry.add<DefaultButtonScript>();
    registry.add<ButtonOpenUrl>();
    registry.add<ProgressPanel>();
}
