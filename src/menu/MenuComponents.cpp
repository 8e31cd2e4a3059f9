/*
 * Hands the registry six component types, one call each; helpers such as MenuPanels and
 * MenuStartUp are plain classes built around a KnotMenuControl, so they are not listed.
 */
#include "menu/MenuComponents.h"

#include "menu/ButtonOpenUrl.h"
#include "menu/DefaultButtonScript.h"
#include "menu/KnotMenuControl.h"
#include "menu/ProgressPanel.h"
#include "menu/SettingsPanel.h"
#include "menu/SettingsSwitch.h"
#include "platform/core/ComponentRegistry.h"

void registerMenuComponents(engine::ComponentRegistry& registry) {
    registry.add<KnotMenuControl>();
    registry.add<DefaultButtonScript>();
    registry.add<ButtonOpenUrl>();
    registry.add<SettingsPanel>();
    registry.add<SettingsSwitch>();
    registry.add<ProgressPanel>();
}
