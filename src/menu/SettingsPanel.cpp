/*
 * Switches one referenced object on and off through operations named in the field table, keeping
 * no open flag of its own.
 */
#include "menu/SettingsPanel.h"

#include "platform/core/Object.h"

const engine::FieldTable& SettingsPanel::fields() {
    // isOpen reads the object's own active state; an unset panel counts as closed.
    static const engine::FieldTable table =
        engine::FieldTable::of<SettingsPanel>()
            .ref("panel", &SettingsPanel::panel, engine::Required::yes)
            .computed("isOpen", [](const SettingsPanel& s) { return s.panel && s.panel->activeSelf(); })
            .op("open", &SettingsPanel::open)
            .op("close", &SettingsPanel::close);
    return table;
}

void SettingsPanel::open() {
    engine::setActive(panel, true);
}

void SettingsPanel::close() {
    engine::setActive(panel, false);
}
