#include "menu/ToyLoader.h"

#include <optional>
#include <utility>

#include "data/PreferenceKeys.h"
#include "data/SceneTags.h"
#include "flow/PuzzleControl.h"
#include "menu/KnotMenuControl.h"
#include "menu/MenuPanels.h"
#include "menu/ToyLists.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/Label3D.h"

void ToyLoader::loadFirst(const std::string& name) {
    // Nothing to remove first: at the scene start no toy stands in the room.
    m_.engine().prefs().setString(PreferenceKeys::kToys, name);
    m_.oldname = name;
    if (m_._gameController) {
        m_._gameController->toyLoaded(name);
    }
    m_.SimpleLoadJatek(name);
    m_.loadpossible = false;
    nameInRoom(name);
}

void ToyLoader::switchTo(const std::string& name) {
    // 1. Whatever a pending load says.
    if (name == m_.oldname) {
        m_.ImmediatelyBacktoKnots();
        return;
    }

    // 2. Until the new board has started, one toy is being loaded already.
    if (!m_.loadpossible) {
        return;
    }

    // The new toy is built and checked before anything of the one in play changes: a model that is
    // missing or refused (the engine logs which and where) would otherwise leave the room empty, with
    // no board left to allow the next load. Such a choice changes nothing, the stored toy included.
    std::optional<engine::StagedLoad> model = m_.prepareToy(name);
    if (!model) {
        return;
    }

    // 3. A send still under way belongs to the toy that goes, and must not reach the new one; nor
    //    must its finish presentation, which would slide the grading panel over the new toy.
    engine::Engine& game = m_.engine();
    m_.oldknot = engine::refTo(game.findWithTag(SceneTags::kToy));
    if (m_.oldknot) {
        game.destroy(*m_.oldknot);
    }
    //    The previous toy's clock stops too; the new one starts at its first send.
    if (m_._gameController) {
        m_._gameController->toyReplaced(name);
    }

    // 4., 5. The next start loads this toy.
    game.prefs().setString(PreferenceKeys::kToys, name);
    m_.oldname = name;

    // 6., 7. Placed in the frame the old toy goes, so that the room is never without one. A model
    // that carries no toy starts no board, which would never allow a load again.
    game.place(std::move(*model));
    m_.loadpossible = game.findWithTag(SceneTags::kToy) == nullptr;

    // 8. The loaded toy's button shows green.
    m_.ShowActualButton();
    nameInRoom(name);
}

void ToyLoader::nameInRoom(const std::string& name) {
    // The name standing in the room follows the toy in it; the model name stands in for a toy the
    // language tables do not know.
    if (m_.knotname) {
        ToyLists(m_).showToyName(*m_.knotname, name);
    }
}

void ToyLoader::backToToy() {
    // 1. The language panel goes first, or it would stay over the closed menu.
    if (m_.languagePanel && m_.languagePanel->activeSelf() && !MenuPanels(m_).languageOut()) {
        return;
    }

    // 2. The menu's timeline for closing at once.
    if (!m_.playAnim(m_._director4.get(), "_director4", KnotMenuControl::kMenuCloseNow)) {
        return;
    }

    // 3.–5. The play view comes back with the details closed, and sends are accepted again.
    if (m_._gameController) {
        m_._gameController->CameraClear();
        m_._gameController->detailsButtonReset();
        m_._gameController->setMenuOpen(false);
    }
}
