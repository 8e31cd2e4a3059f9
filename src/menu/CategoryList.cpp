#include "menu/CategoryList.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "data/DataManager.h"
#include "data/FishingKnots.h"
#include "data/PlayerData.h"
#include "data/PreferenceKeys.h"
#include "flow/PuzzleControl.h"
#include "menu/DefaultButtonScript.h"
#include "menu/KnotMenuControl.h"
#include "menu/ToyLists.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/storage/Preferences.h"
#include "platform/timeline/TimelinePlayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

void CategoryList::show() {
    // 1. The list comes in.
    if (m_._director3) {
        m_._director3->play();
    }

    // 2. The details control belongs to the puzzle screen, not to the list.
    engine::setActive(m_.detailsButton, false);

    // 3. A new list starts at its top.
    if (m_.scroll_rect) {
        m_.scroll_rect->setVerticalNormalizedPosition(1.0f);
    }

    // 4. Buttons of the previous list go.
    m_.clearButtons();

    // 5. One button for each category, in the order of the catalogue's names.
    if (!m_.categoryList || !m_.categoryButton || !m_.knotsContainer) {
        return;
    }
    const std::vector<std::string> names = m_.categoryList->category;
    for (std::size_t i = 0; i < names.size(); ++i) {
        addButton(i, names[i]);
    }

    // 6. Its action comes with the template.
    if (m_.ReviewsButton) {
        m_.copyIntoList(*m_.ReviewsButton);
    }

    // 7. The back button closes the menu again.
    m_.BackFromCategory();
}

void CategoryList::addButton(std::size_t position, const std::string& name) {
    // A category opens its list once the saved catalogue holds toys for it.
    const bool hasToyList = position < std::size(ToyLists::kLists) && m_.datamanager &&
                            ToyLists::hasToys(ToyLists::kLists[position], *m_.datamanager->data);

    // 1. The template is filled and then copied, so the copy carries what it shows.
    engine::Button& templateButton = *m_.categoryButton;
    templateButton.object().setName(name);
    if (auto* script = templateButton.getComponent<DefaultButtonScript>()) {
        if (engine::Label* label = script->name_text.get()) {
            // Shown in the player's language; the catalogue's name is the key.
            label->key = KnotMenuControl::kCategoryNameKey + name;
            label->enableGradient = true;
            label->gradientPreset = m_.gradCategory;
        }
        engine::setActive(script->soonBadge, !hasToyList);
        if (engine::Image* picture = script->kep.get()) {
            // Without its picture a category shows none rather than the previous category's.
            picture->sprite = position < m_.categorySprite.size() ? m_.categorySprite[position] : nullptr;
        }
        script->prefabname.clear();
        showProgress(*script, position, hasToyList);
    }

    // 2. The category's button goes into the list.
    engine::Button* copy = m_.copyIntoList(templateButton);

    // 3. A category without toys opens nothing.
    if (!hasToyList) {
        return;
    }
    const engine::Ref<KnotMenuControl> self = engine::refTo(&m_);
    const ToyLists::List& list = ToyLists::kLists[position];
    copy->onClick().add([self, &list] {
        if (self) {
            ToyLists(*self).show(list);
        }
    });
}

CategoryList::Progress CategoryList::progressOf(const PlayerData& record, std::size_t position,
                                                const engine::Preferences& prefs) {
    static constexpr auto kLive = catalogueCategories<PlayerData>();
    if (position >= kLive.size()) {
        return {};
    }
    const std::vector<std::string>& models = record.*kLive[position].Prefab_name;
    const auto won = std::count_if(models.begin(), models.end(), [&](const std::string& model) {
        return DefaultButtonScript::medalFor(prefs.getString(PreferenceKeys::osztalyzatKey(model))) !=
               DefaultButtonScript::kNoMedal;
    });
    return {static_cast<std::size_t>(won), models.size()};
}

void CategoryList::showProgress(DefaultButtonScript& script, std::size_t position, bool hasToyList) {
    const PlayerData* record = m_.datamanager ? m_.datamanager->data.get() : nullptr;
    const Progress progress = record ? progressOf(*record, position, m_.engine().prefs()) : Progress{};
    // A category without toys to open says "soon" instead.
    const bool shown = hasToyList && progress.total > 0;
    engine::setActive(script.progressBadge, shown);
    if (shown && script.progressText) {
        script.progressText->setText(std::to_string(progress.won) + "/" + std::to_string(progress.total));
    }
}

void CategoryList::refreshProgress() {
    std::size_t position = 0;
    for (const engine::Ref<engine::Button>& button : m_.buttons) {
        auto* script = button ? button->getComponent<DefaultButtonScript>() : nullptr;
        // The category buttons come first, in catalogue order; the review button after them has none.
        if (!script || !script->progressBadge) {
            continue;
        }
        showProgress(*script, position, position < std::size(ToyLists::kLists));
        ++position;
    }
}

void CategoryList::backClosesMenu() {
    // 1. The back button does exactly one thing at a time.
    if (m_.backBtn) {
        m_.backBtn->onClick().removeAll();
        const engine::Ref<KnotMenuControl> self = engine::refTo(&m_);
        m_.backBtn->onClick().add([self] {
            if (self) {
                CategoryList(*self).closeMenu();
            }
        });
    }

    // 2. The details panel closes with the menu's back button.
    if (m_._gameController) {
        m_._gameController->detailsButtonReset();
    }
}

void CategoryList::closeMenu() {
    if (!m_.playAnim(m_._director4.get(), "_director4", KnotMenuControl::kMenuClose)) {
        return;
    }
    if (m_._gameController) {
        m_._gameController->setMenuOpen(false);
    }
}

void CategoryList::openMenu() {
    // The opening timeline also switches the menu's canvas on.
    if (!m_.playAnim(m_._director4.get(), "_director4", KnotMenuControl::kMenuOpen)) {
        return;
    }
    // A list built before a finish shows the medals and progress as they are now, where it stands.
    ToyLists(m_).refreshMedals();
    refreshProgress();
    // Stays shown from now on: only the scene start hides it.
    engine::setActive(m_.backToknotBtn, true);
    // The puzzle takes no sends while the menu covers it.
    if (m_._gameController) {
        m_._gameController->setMenuOpen(true);
    }
}
