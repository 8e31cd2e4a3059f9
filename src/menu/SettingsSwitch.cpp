/*
 * Ties one label to one stored setting: flip changes the store, and lateUpdate reads it back and
 * rewrites the label. Neither calls the other; the preferences entry under the key is all they
 * share, so there is no second copy to keep in step.
 */
#include "menu/SettingsSwitch.h"

#include "data/PlayerSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/i18n/Localization.h"
#include "platform/system/System.h"
#include "platform/ui/Label.h"

const engine::FieldTable& SettingsSwitch::fields() {
    // "on" is computed from the store at each query, so it has no member behind it.
    static const engine::FieldTable table =
        engine::FieldTable::of<SettingsSwitch>()
            .add("key", &SettingsSwitch::key)
            .add("nameKey", &SettingsSwitch::nameKey)
            .ref("label", &SettingsSwitch::label, engine::Required::yes)
            .add("needsVibration", &SettingsSwitch::needsVibration)
            .computed("on",
                      [](const SettingsSwitch& s) { return PlayerSettings::on(s.engine().prefs(), s.key); })
            .op("flip", &SettingsSwitch::flip);
    return table;
}

void SettingsSwitch::start() {
    // A wrong key is logged with the object's path and start goes on, so the vibration check still
    // runs.
    if (!PlayerSettings::isSwitch(key)) {
        engine().log().error("'" + object().path() + "': SettingsSwitch key '" + key + "' is no setting");
    }
    if (needsVibration && !engine().service<engine::System>().canVibrate()) {
        object().setActive(false);
    }
}

void SettingsSwitch::flip() {
    PlayerSettings::flip(engine().prefs(), key);
}

void SettingsSwitch::lateUpdate() {
    // Both texts are looked up afresh, so a language change shows here without a flip.
    auto& texts = engine().service<engine::Localization>();
    const bool on = PlayerSettings::on(engine().prefs(), key);
    const std::string line = texts.text(nameKey) + ": " + texts.text(on ? kOnKey : kOffKey);
    // Only a changed text is written, so the label is not laid out again every frame.
    if (label && label->text() != line) {
        label->setText(line);
    }
}
