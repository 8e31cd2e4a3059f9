#include "menu/MenuStartUp.h"

#include <string>
#include <utility>

#include "data/DataManager.h"
#include "data/FishingKnots.h"
#include "data/PreferenceKeys.h"
#include "data/SceneTags.h"
#include "flow/PuzzleControl.h"
#include "menu/DefaultButtonScript.h"
#include "menu/KnotMenuControl.h"
#include "menu/ToyLists.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/storage/Preferences.h"
#include "platform/timeline/TimelinePlayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label3D.h"

void MenuStartUp::awake() {
    // Runs before any start step, so the controller's own start already knows whether to keep the
    // tutorial hints.
    engine::Engine& game = m_.engine();

    // 1. A first start finds nothing of a player: neither a save file nor progress in the store. A
    //    store with progress whose save went missing is a later start, which keeps the progress.
    m_._directory = !DataManager::isFirstStart(game);

    // 2. A returning player is greeted by the start animation, which plays once switched on.
    if (m_._directory) {
        prepareStartAnimation();
    }

    // 2., 3. Hints only on a first start; set here, before the controller's own start reads them.
    if (m_._gameController) {
        m_._gameController->setTutorial(!m_._directory);
    }

    // 4. The data manager of an earlier load of the room outlives it and is the one that counts; the
    //    scene's own may not have made itself the instance yet when this runs first.
    DataManager* manager = DataManager::instance(game);
    m_.datamanager = engine::refTo(manager ? manager : game.find<DataManager>());
}

void MenuStartUp::start() {
    reportSetUpProblems();

    // 1.–6. The menu starts closed, and no toy is loaded yet.
    if (m_.myCanvas) {
        m_.myCanvas->setEnabled(false);
    }
    engine::setActive(m_.detailsButton, false);
    m_.loadpossible = true;
    engine::setActive(m_.languagePanel, false);
    m_.oldname.clear();
    engine::setActive(m_.backToknotBtn, false);

    // 7. The toy and the language the player chose last.
    engine::Engine& game = m_.engine();
    engine::Preferences& prefs = game.prefs();
    const std::string toy = prefs.getString(PreferenceKeys::kToys);
    const std::string language = prefs.getString(PreferenceKeys::kLanguage);

    // 8. The menu's own timeline player, which closes the description panel.
    m_._director = engine::refTo(m_.getComponent<engine::TimelinePlayer>());

    // 9. A stored name whose model is gone would leave the room empty at every start from now on; the
    //    default toy is always shipped, so the player gets a toy and "toys" names it again.
    const std::string first = toy.empty() ? KnotMenuControl::kDefaultToy : toy;
    m_.FirstLoadToy(first);
    if (!game.findWithTag(SceneTags::kToy) && first != KnotMenuControl::kDefaultToy) {
        game.log().warning("KnotMenuControl: the last toy '" + first + "' cannot be loaded; loading '" +
                           KnotMenuControl::kDefaultToy + "' instead");
        m_.FirstLoadToy(KnotMenuControl::kDefaultToy);
    }

    // 10. The stored language, or the default one on a first start.
    m_.languageSetup(language.empty() ? KnotMenuControl::kDefaultLanguage : language);

    // 11. The back button starts out closing the menu.
    m_.BackFromCategory();

    // 12. On a first start this also clears what steps 9 and 10 stored; the toy and the language stay
    //     in use for this run.
    m_.Initalization(m_._directory);
    //     The toy was named in the room before its saved name was loaded.
    if (m_.knotname) {
        ToyLists(m_).showToyName(*m_.knotname, m_.oldname);
    }

    // 13. The category list is what the menu shows first.
    m_.CategoryListLoad();
}

void MenuStartUp::prepareSave(bool laterStart) {
    DataManager* manager = m_.datamanager.get();
    engine::Log& log = m_.engine().log();
    if (laterStart) {
        // A later start: the save as it is, with the toys of the shipped catalogue that it lacks.
        if (!manager) {
            log.error("KnotMenuControl: no data manager to load the save");
            return;
        }
        manager->Load();
        manager->UpdateKnotsSave();
        return;
    }
    // A first start: nothing of an earlier install may count, then the save is seeded.
    m_.engine().prefs().deleteAll();
    if (!manager) {
        log.error("KnotMenuControl: no data manager to seed the save");
        return;
    }
    manager->Load();
    manager->firstSave();
}

void MenuStartUp::prepareStartAnimation() {
    const auto entry = KnotMenuControl::kStartAnimation;
    if (m_.anim.size() <= entry || !m_.anim[entry]) {
        m_.engine().log().error("KnotMenuControl: anim has no start animation " + std::to_string(entry));
        return;
    }
    auto* player = m_.kezdoanimacio ? m_.kezdoanimacio->getComponent<engine::TimelinePlayer>() : nullptr;
    if (!player) {
        m_.engine().log().error("KnotMenuControl: 'kezdoanimacio' is not set or has no TimelinePlayer");
        return;
    }
    player->setTimeline(m_.anim[entry]);
    m_.kezdoanimacio->setActive(true);
}

void MenuStartUp::reportSetUpProblems() {
    engine::Log& log = m_.engine().log();
    if (!m_.getComponent<engine::TimelinePlayer>()) {
        log.error("KnotMenuControl: its object has no TimelinePlayer for '_director'");
    }
    for (const auto& [name, button] : {std::pair{"defaultButton", m_.defaultButton.get()},
                                       std::pair{"categoryButton", m_.categoryButton.get()}}) {
        if (button && !button->getComponent<DefaultButtonScript>()) {
            log.error(std::string("KnotMenuControl: the template '") + name + "' has no DefaultButtonScript");
        }
    }
    if (m_.categoryList && m_.categorySprite.size() < m_.categoryList->category.size()) {
        log.error("KnotMenuControl: categorySprite holds " + std::to_string(m_.categorySprite.size()) +
                  " pictures for " + std::to_string(m_.categoryList->category.size()) + " categories");
    }
}
