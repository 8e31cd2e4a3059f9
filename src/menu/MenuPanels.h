#pragma once

#include <string>

class KnotMenuControl;

// The toy menu's language and description panels: the language panel in and out over the list,
// which must not scroll beneath it, the language chosen, and the description panel's title, on the
// menu's authored fields.
class MenuPanels {
  public:
    // The description panel's body: "about." + the model name of the toy in the room, else the
    // general text.
    static constexpr const char* kAboutKeyPrefix = "about.";
    static constexpr const char* kGeneralDescriptionKey = "description.body";

    explicit MenuPanels(KnotMenuControl& menu) : m_(menu) {}

    void chooseLanguage(const std::string& language);  // shown at once and stored (languageSetup)
    void languageIn();                                 // LanguagePanelIn
    bool languageOut();                                // LanguagePanelOut; false, logged, when it cannot play
    void backToCategories();                           // BackToCategoryFromMenu
    void describeToy();                                // the description panel's title and body (Leiras)
    void closeDescription();                           // LeirasBackPanel

  private:
    KnotMenuControl& m_;
};
