#include "menu/MenuPanels.h"

#include "data/PreferenceKeys.h"
#include "menu/KnotMenuControl.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/i18n/Localization.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/Label.h"
#include "platform/ui/Label3D.h"

void MenuPanels::chooseLanguage(const std::string& language) {
    // The localisation looks the code up inside its own folder only, so a stored code is safe to pass.
    m_.engine().service<engine::Localization>().setLanguage(language);
    m_.engine().prefs().setString(PreferenceKeys::kLanguage, language);
}

void MenuPanels::languageIn() {
    // 1. Pressed again while it is shown, it plays nothing a second time.
    if (!m_.languagePanel || m_.languagePanel->activeSelf()) {
        return;
    }

    // 2., 3. The panel comes in on its own player.
    m_.languagePanel->setActive(true);
    if (!m_.playAnim(m_._director2.get(), "_director2", KnotMenuControl::kLanguageIn)) {
        return;
    }

    // 4. The list below the panel must not scroll under the player's finger.
    m_.setScrolling(false);
}

bool MenuPanels::languageOut() {
    // The closing timeline leaves the panel switched off.
    if (!m_.playAnim(m_._director2.get(), "_director2", KnotMenuControl::kLanguageOut)) {
        return false;
    }
    m_.setScrolling(true);
    return true;
}

void MenuPanels::backToCategories() {
    if (languageOut()) {
        m_.BackFromCategory();
    }
}

void MenuPanels::describeToy() {
    // The panel shows the toy's name as the room shows it now.
    if (m_.knotnameText && m_.knotname) {
        m_.knotnameText->setText(m_.knotname->text());
    }
    // Its body says something about that toy where the language tables do.
    if (m_.leirasText) {
        const std::string about = std::string(kAboutKeyPrefix) + m_.oldname;
        const bool known = !m_.oldname.empty() && m_.engine().service<engine::Localization>().has(about);
        m_.leirasText->key = known ? about : kGeneralDescriptionKey;
    }
}

void MenuPanels::closeDescription() {
    m_.playAnim(m_._director.get(), "_director", KnotMenuControl::kDescriptionClose);
}
