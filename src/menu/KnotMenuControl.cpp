/*
 * Binds the toy menu's fields and operations to the names scenes use and passes most operations on
 * to a helper built for that one call. The helpers work on this component's fields, so what one
 * leaves there, such as the button list or the name of the loaded toy, is what the next one finds.
 * List building goes through clearButtons and then copyIntoList, and the menu's opening and
 * closing go through playAnim, whose result decides whether the puzzle controller is told.
 */
#include "menu/KnotMenuControl.h"

#include <string>

#include "data/DataManager.h"
#include "flow/PuzzleControl.h"
#include "menu/CategoryList.h"
#include "menu/LinkSettings.h"
#include "menu/MenuPanels.h"
#include "menu/MenuStartUp.h"
#include "menu/ToyLists.h"
#include "menu/ToyLoader.h"
#include "menu/ToyOrder.h"
#include "platform/core/AssetField.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/timeline/Timeline.h"
#include "platform/timeline/TimelinePlayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ColorGradient.h"
#include "platform/ui/Label.h"
#include "platform/ui/Label3D.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Sprite.h"

const engine::FieldTable& KnotMenuControl::fields() {
    // The strings are the names scenes and saves use, so a member can be renamed in C++ only while
    // its string stays, odd spellings included. The slot names of anim go by position and have to
    // agree with the entry constants in the header: "languageIn" is the fifth name, hence entry 4,
    // which is kLanguageIn, and "start" is the tenth, entry 9, kStartAnimation. The unused names
    // hold their places so that later entries keep their numbers.
    static const engine::FieldTable table =
        engine::FieldTable::of<KnotMenuControl>()
            .ref("knotname", &KnotMenuControl::knotname, engine::Required::yes)
            .ref("datamanager", &KnotMenuControl::datamanager, engine::Required::yes)
            .ref("_gameController", &KnotMenuControl::_gameController, engine::Required::yes)
            .add("_director", &KnotMenuControl::_director)
            .ref("_director2", &KnotMenuControl::_director2, engine::Required::yes)
            .ref("_director3", &KnotMenuControl::_director3, engine::Required::yes)
            .ref("_director4", &KnotMenuControl::_director4, engine::Required::yes)
            .slots("anim", &KnotMenuControl::anim,
                   {"menuOpen", "menuClose", "unused2", "descriptionClose", "languageIn", "languageOut",
                    "menuCloseNow", "unused7", "unused8", "start"})
            .ref("knotnameText", &KnotMenuControl::knotnameText, engine::Required::yes)
            .add("leirasText", &KnotMenuControl::leirasText)
            .add("oldname", &KnotMenuControl::oldname)
            .add("oldknot", &KnotMenuControl::oldknot)
            .ref("languagePanel", &KnotMenuControl::languagePanel, engine::Required::yes)
            .add("loadpossible", &KnotMenuControl::loadpossible)
            .ref("knotsContainer", &KnotMenuControl::knotsContainer, engine::Required::yes)
            .ref("backToknotBtn", &KnotMenuControl::backToknotBtn, engine::Required::yes)
            .ref("scroll_rect", &KnotMenuControl::scroll_rect, engine::Required::yes)
            .ref("backBtn", &KnotMenuControl::backBtn, engine::Required::yes)
            .ref("defaultButton", &KnotMenuControl::defaultButton, engine::Required::yes)
            .ref("categoryButton", &KnotMenuControl::categoryButton, engine::Required::yes)
            .ref("ReviewsButton", &KnotMenuControl::ReviewsButton, engine::Required::yes)
            .add("gradCategory", &KnotMenuControl::gradCategory)
            .add("gradFishing", &KnotMenuControl::gradFishing)
            .ref("categoryList", &KnotMenuControl::categoryList, engine::Required::yes)
            .add("buttons", &KnotMenuControl::buttons)
            .add("_index", &KnotMenuControl::_index)
            .add("_directory", &KnotMenuControl::_directory)
            .ref("kezdoanimacio", &KnotMenuControl::kezdoanimacio, engine::Required::yes)
            .ref("myCanvas", &KnotMenuControl::myCanvas, engine::Required::yes)
            .add("categorySprite", &KnotMenuControl::categorySprite)
            .ref("detailsButton", &KnotMenuControl::detailsButton, engine::Required::yes)

            .op("Initalization", &KnotMenuControl::Initalization)
            .op("languageSetup", &KnotMenuControl::languageSetup)
            .op("CategoryListLoad", &KnotMenuControl::CategoryListLoad)
            .op("BackFromCategory", &KnotMenuControl::BackFromCategory)
            .op("BackToCategoryFromMenu", &KnotMenuControl::BackToCategoryFromMenu)
            .op("KnotMenuOpen", &KnotMenuControl::KnotMenuOpen)
            .op("Toys3Load", &KnotMenuControl::Toys3Load)
            .op("Toys5Load", &KnotMenuControl::Toys5Load)
            .op("Toys7Load", &KnotMenuControl::Toys7Load)
            .op("Toys10Load", &KnotMenuControl::Toys10Load)
            .op("Toys13Load", &KnotMenuControl::Toys13Load)
            .op("ShowActualButton", &KnotMenuControl::ShowActualButton)
            .op("SetScrollPos", &KnotMenuControl::SetScrollPos)
            .op("SimpleLoadJatek", &KnotMenuControl::SimpleLoadJatek)
            .op("FirstLoadToy", &KnotMenuControl::FirstLoadToy)
            .op("LoadCsomo", &KnotMenuControl::LoadCsomo)
            .op("NextToy", &KnotMenuControl::NextToy)
            .op("ImmediatelyBacktoKnots", &KnotMenuControl::ImmediatelyBacktoKnots)
            .op("LanguagePanelIn", &KnotMenuControl::LanguagePanelIn)
            .op("LanguagePanelOut", &KnotMenuControl::LanguagePanelOut)
            .op("Leiras", &KnotMenuControl::Leiras)
            .op("LeirasBackPanel", &KnotMenuControl::LeirasBackPanel)
            .op("Homepage", &KnotMenuControl::Homepage)
            .op("MoreApps", &KnotMenuControl::MoreApps)
            .op("Reviews", &KnotMenuControl::Reviews);
    return table;
}

// --- start-up ---------------------------------------------------------------------------------------

void KnotMenuControl::awake() {
    // The helper is a temporary that is gone at the end of the statement. Whatever has to outlast
    // the call belongs in this component's fields, not in the helper.
    MenuStartUp(*this).awake();
}

void KnotMenuControl::start() {
    MenuStartUp(*this).start();
}

// Only the actions are taken away here; the buttons themselves stay in the scene and in the list,
// unlike in clearButtons. Each reference is tested because a button may be unset or already gone.
void KnotMenuControl::onDisable() {
    // The list buttons call back into this component; with it gone they must do nothing.
    if (backBtn) {
        backBtn->onClick().removeAll();
    }
    for (const auto& button : buttons) {
        if (button) {
            button->onClick().removeAll();
        }
    }
}

void KnotMenuControl::Initalization(bool fs) {
    MenuStartUp(*this).prepareSave(fs);
}

void KnotMenuControl::languageSetup(const std::string& newlanguage) {
    MenuPanels(*this).chooseLanguage(newlanguage);
}

// --- the category list and the menu ---------------------------------------------------------------

void KnotMenuControl::CategoryListLoad() {
    CategoryList(*this).show();
}

// CategoryList::show comes back through here as its last step. The back button's earlier actions
// are removed before the new one is added, so building the list repeatedly does not make one press
// close the menu several times.
void KnotMenuControl::BackFromCategory() {
    CategoryList(*this).backClosesMenu();
}

// When the opening timeline can't be played, openMenu stops before telling the puzzle controller,
// so sends are not blocked by a menu that never came in.
void KnotMenuControl::KnotMenuOpen() {
    CategoryList(*this).openMenu();
}

void KnotMenuControl::BackToCategoryFromMenu() {
    MenuPanels(*this).backToCategories();
}

// --- toy lists ------------------------------------------------------------------------------------

void KnotMenuControl::Toys3Load() {
    // The number in the method's name is not the index. The five lists are picked by position, 0
    // to 4, and CategoryList uses the same positions to match categories with their lists, so
    // reordering kLists changes what these operations open as well as what the category buttons
    // do.
    ToyLists(*this).show(ToyLists::kLists[0]);
}

void KnotMenuControl::Toys5Load() {
    ToyLists(*this).show(ToyLists::kLists[1]);
}

void KnotMenuControl::Toys7Load() {
    ToyLists(*this).show(ToyLists::kLists[2]);
}

void KnotMenuControl::Toys10Load() {
    ToyLists(*this).show(ToyLists::kLists[3]);
}

void KnotMenuControl::Toys13Load() {
    ToyLists(*this).show(ToyLists::kLists[4]);
}

void KnotMenuControl::ShowActualButton() {
    ToyLists(*this).markLoadedToy();
}

void KnotMenuControl::SetScrollPos(float spos) {
    ToyLists(*this).settleScroll(spos);
}

// --- loading toys ---------------------------------------------------------------------------------

void KnotMenuControl::SimpleLoadJatek(const std::string& jateknev) {
    // The name comes from saved data: the engine refuses one that would leave the model folder, a
    // missing model and a refused file, each with one line naming the file; no toy appears.
    engine().instantiateModel(kModelFolder, jateknev);
}

// Uses the same folder as SimpleLoadJatek, so a name means the same model on both paths. Here the
// copy is handed to the caller to place, and an empty result means there is nothing to place.
std::optional<engine::StagedLoad> KnotMenuControl::prepareToy(const std::string& name) {
    return engine().prepareModel(kModelFolder, name);
}

void KnotMenuControl::FirstLoadToy(const std::string& name) {
    ToyLoader(*this).loadFirst(name);
}

void KnotMenuControl::LoadCsomo(const std::string& name) {
    ToyLoader(*this).switchTo(name);
}

void KnotMenuControl::NextToy() {
    if (!datamanager || !datamanager->data) {
        engine().log().error("KnotMenuControl: no data manager to find the next toy in");
        return;
    }
    // The search starts from oldname, the toy loaded last, and an empty result leaves the current
    // toy alone. The local holds its own string, so the name passed on stays valid even when
    // oldname changes during the switch.
    if (const std::optional<std::string> next = ToyOrder::next(*datamanager->data, oldname)) {
        ToyLoader(*this).switchTo(*next);
    }
}

void KnotMenuControl::ImmediatelyBacktoKnots() {
    ToyLoader(*this).backToToy();
}

void KnotMenuControl::hideDetailsControl() {
    engine::setActive(detailsButton, false);
}

// --- panels and links -----------------------------------------------------------------------------

void KnotMenuControl::LanguagePanelIn() {
    MenuPanels(*this).languageIn();
}

void KnotMenuControl::LanguagePanelOut() {
    MenuPanels(*this).languageOut();
}

void KnotMenuControl::Leiras(const std::string& key) {
    // The panel shows the toy's name as the room shows it now, whatever the button passes.
    (void)key;
    MenuPanels(*this).describeToy();
}

void KnotMenuControl::LeirasBackPanel() {
    MenuPanels(*this).closeDescription();
}

void KnotMenuControl::Homepage() {
    LinkSettings::open(engine(), LinkSettings::kHomepage);
}

void KnotMenuControl::MoreApps() {
    LinkSettings::open(engine(), LinkSettings::kMoreApps);
}

void KnotMenuControl::Reviews() {
    LinkSettings::open(engine(), LinkSettings::kReview);
}

// --- helpers --------------------------------------------------------------------------------------

void KnotMenuControl::clearButtons() {
    for (const auto& button : buttons) {
        if (button) {
            button->onClick().removeAll();
            engine().destroy(button->object());
        }
    }
    buttons.clear();
}

engine::Button* KnotMenuControl::copyIntoList(engine::Button& templateButton, bool alone) {
    engine::Object& copy = alone ? engine().instantiateAlone(templateButton.object(), knotsContainer.get())
                                 : engine().instantiate(templateButton.object(), knotsContainer.get());
    // The templates wait switched off; a copy in the list is there to be seen.
    copy.setActive(true);
    // The button is looked up on the copy, not taken from the template, so actions added to the
    // result leave the template untouched. CategoryList::addButton uses the pointer without a
    // test, which relies on the template's object carrying its Button into the copy.
    auto* button = copy.getComponent<engine::Button>();
    // Appending keeps the list in the order of creation, which refreshProgress relies on: after
    // three category buttons and the review button, the categories are found at positions 0, 1 and
    // 2.
    buttons.push_back(engine::refTo(button));
    return button;
}

// Callers must heed the result: closeMenu and openMenu change the controller's menu state only
// after true. The player's name serves the log alone.
bool KnotMenuControl::playAnim(engine::TimelinePlayer* player, const char* playerName, std::size_t entry) {
    // The bound is tested before the entry is read. If the scene fills only seven timelines, entry
    // 6 can still play, while entry 9 is logged and refused.
    if (entry >= anim.size() || !anim[entry]) {
        engine().log().error("KnotMenuControl: anim has no timeline " + std::to_string(entry));
        return false;
    }
    if (!player) {
        engine().log().error(std::string("KnotMenuControl: '") + playerName + "' is not set");
        return false;
    }
    // The timeline is given with each call because one player serves several: _director4 plays
    // entry 0 to open the menu and entry 1 to close it.
    player->play(anim[entry]);
    return true;
}

// Changes only whether the list may be scrolled vertically; its present position is not set here.
void KnotMenuControl::setScrolling(bool on) {
    if (scroll_rect) {
        scroll_rect->vertical = on;
    }
}
