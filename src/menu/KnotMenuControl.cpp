#include "menu/KnotMenuControl.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "data/CatalogueCategory.h"
#include "data/DataManager.h"
#include "data/PlayerData.h"
#include "data/PreferenceKeys.h"
#include "data/SceneTags.h"
#include "flow/GameController.h"
#include "menu/DefaultButtonScript.h"
#include "menu/LinkSettings.h"
#include "platform/core/AssetField.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/i18n/Localization.h"
#include "platform/render/Texture.h"
#include "platform/storage/Files.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/Resources.h"
#include "platform/timeline/Timeline.h"
#include "platform/timeline/TimelinePlayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ColorGradient.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Label3D.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Sprite.h"

// A toy list: the live record's lists of one category and the piece count that names its scroll keys
// ("Toys3_scrollpos"). The three lists the menu offers differ in nothing else.
struct KnotMenuControl::ToyList {
    int pieceCount;
    CatalogueCategory<PlayerData> lists;
};

// What the buttons of one toy list share: the scroll flag as it was read when the list was built.
struct KnotMenuControl::ListState {
    std::int32_t scrollmentes;  // "scroll saved": 1 once a position is stored for the category
};

namespace {

// The save file decides between a first start and a later one; the data manager writes it.

// A list settles only after it has been laid out, so a remembered position is set again a little later.
constexpr float kScrollSettleDelay = 0.05f;

// Toy pictures are whole pictures, centred, at the usual resolution of the UI pictures.
constexpr glm::vec2 kPicturePivot{0.5f, 0.5f};
constexpr float kPicturePixelsPerUnit = 100.0f;

constexpr engine::Color kLoadedToyColor{0.0f, 1.0f, 0.0f, 1.0f};
constexpr engine::Color kOtherToyColor{1.0f, 1.0f, 1.0f, 1.0f};

constexpr auto kLive = catalogueCategories<PlayerData>();

// Calls `visit` on the object and every object below it that is switched on and staying in the scene.
void forEachActive(engine::Object& object, const std::function<void(engine::Object&)>& visit) {
    if (!object.activeInHierarchy() || object.destroyed()) {
        return;
    }
    visit(object);
    const auto children = object.children();
    for (const auto& child : children) {
        forEachActive(*child, visit);
    }
}

}  // namespace

// The category buttons at positions 0, 1 and 2 open these lists, in this order.
const KnotMenuControl::ToyList KnotMenuControl::kToyLists[] = {
    {PreferenceKeys::kScrollCategories[0], kLive[0]},
    {PreferenceKeys::kScrollCategories[1], kLive[1]},
    {PreferenceKeys::kScrollCategories[2], kLive[2]},
};

const engine::FieldTable& KnotMenuControl::fields() {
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
            .op("ShowActualButton", &KnotMenuControl::ShowActualButton)
            .op("SetScrollPos", &KnotMenuControl::SetScrollPos)
            .op("SimpleLoadJatek", &KnotMenuControl::SimpleLoadJatek)
            .op("FirstLoadToy", &KnotMenuControl::FirstLoadToy)
            .op("LoadCsomo", &KnotMenuControl::LoadCsomo)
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
    // Runs before any start step, so the controller's own start already knows whether to keep the
    // tutorial hints.

    // 1. The save file alone tells a later start from the first one.
    engine::Files& files = engine().files();
    _directory = files.exists(files.persistentDataDir() / DataManager::kSaveFile);

    // 2. A returning player is greeted by the start animation, which plays once switched on.
    if (_directory) {
        prepareStartAnimation();
    }

    // 2., 3. Hints only on a first start; set here, before the controller's own start reads them.
    if (_gameController) {
        _gameController->tutorial = !_directory;
    }

    // 4. The data manager of an earlier load of the room outlives it and is the one that counts; the
    //    scene's own may not have made itself the instance yet when this runs first.
    DataManager* manager = DataManager::instance(engine());
    datamanager = engine::refTo(manager ? manager : engine().find<DataManager>());
}

void KnotMenuControl::start() {
    reportSetUpProblems();

    // 1.–6. The menu starts closed, and no toy is loaded yet.
    if (myCanvas) {
        myCanvas->setEnabled(false);
    }
    engine::setActive(detailsButton, false);
    loadpossible = true;
    engine::setActive(languagePanel, false);
    oldname.clear();
    engine::setActive(backToknotBtn, false);

    // 7. The toy and the language the player chose last.
    engine::Preferences& prefs = engine().prefs();
    const std::string toy = prefs.getString(PreferenceKeys::kToys);
    const std::string language = prefs.getString(PreferenceKeys::kLanguage);

    // 8. The menu's own timeline player, which closes the description panel.
    _director = engine::refTo(getComponent<engine::TimelinePlayer>());

    // 9. A stored name whose model is gone would leave the room empty at every start from now on; the
    //    default toy is always shipped, so the player gets a toy and "toys" names it again.
    const std::string first = toy.empty() ? kDefaultToy : toy;
    FirstLoadToy(first);
    if (!engine().findWithTag(SceneTags::kToy) && first != kDefaultToy) {
        engine().log().warning("KnotMenuControl: the last toy '" + first + "' cannot be loaded; loading '" +
                               kDefaultToy + "' instead");
        FirstLoadToy(kDefaultToy);
    }

    // 10. The stored language, or the default one on a first start.
    languageSetup(language.empty() ? kDefaultLanguage : language);

    // 11. The back button starts out closing the menu.
    BackFromCategory();

    // 12. On a first start this also clears what steps 9 and 10 stored; the toy and the language stay
    //     in use for this run.
    Initalization(_directory);

    // 13. The category list is what the menu shows first.
    CategoryListLoad();
}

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
    DataManager* manager = datamanager.get();
    if (fs) {
        // A later start: the save as it is, with the toys of the shipped catalogue that it lacks.
        if (!manager) {
            engine().log().error("KnotMenuControl: no data manager to load the save");
            return;
        }
        manager->Load();
        manager->UpdateKnotsSave();
        return;
    }
    // A first start: nothing of an earlier install may count, then the save is seeded.
    engine().prefs().deleteAll();
    if (!manager) {
        engine().log().error("KnotMenuControl: no data manager to seed the save");
        return;
    }
    manager->Load();
    manager->firstSave();
}

void KnotMenuControl::languageSetup(const std::string& newlanguage) {
    // The localisation looks the code up inside its own folder only, so a stored code is safe to pass.
    engine().service<engine::Localization>().setLanguage(newlanguage);
    engine().prefs().setString(PreferenceKeys::kLanguage, newlanguage);
}

// --- the category list and the menu ---------------------------------------------------------------

void KnotMenuControl::CategoryListLoad() {
    // 1. The list comes in.
    if (_director3) {
        _director3->play();
    }

    // 2. The details control belongs to the puzzle screen, not to the list.
    engine::setActive(detailsButton, false);

    // 3. A new list starts at its top.
    if (scroll_rect) {
        scroll_rect->setVerticalNormalizedPosition(1.0f);
    }

    // 4. Buttons of the previous list go.
    clearButtons();

    // 5. One button for each category, in the order of the catalogue's names.
    if (!categoryList || !categoryButton || !knotsContainer) {
        return;
    }
    const std::vector<std::string> names = categoryList->category;
    for (std::size_t i = 0; i < names.size(); ++i) {
        addCategoryButton(i, names[i]);
    }

    // 6. Its action comes with the template.
    if (ReviewsButton) {
        copyIntoList(*ReviewsButton);
    }

    // 7. The back button closes the menu again.
    BackFromCategory();
}

void KnotMenuControl::addCategoryButton(std::size_t position, const std::string& name) {
    // 1. The template is filled and then copied, so the copy carries what it shows.
    engine::Button& templateButton = *categoryButton;
    templateButton.object().setName(name);
    if (auto* script = templateButton.getComponent<DefaultButtonScript>()) {
        if (engine::Label* label = script->name_text.get()) {
            // Shown in the player's language; the catalogue's name is the key.
            label->key = kCategoryNameKey + name;
            label->enableGradient = true;
            label->gradientPreset = gradCategory;
        }
        engine::setActive(script->soonBadge, position >= std::size(kToyLists));
        if (engine::Image* picture = script->kep.get()) {
            // Without its picture a category shows none rather than the previous category's.
            picture->sprite = position < categorySprite.size() ? categorySprite[position] : nullptr;
        }
        script->prefabname.clear();
    }

    // 2. The category's button goes into the list.
    engine::Button* copy = copyIntoList(templateButton);

    // 3. Only the first three categories have a toy list.
    if (position >= std::size(kToyLists)) {
        return;
    }
    const engine::Ref<KnotMenuControl> self = engine::refTo(this);
    const ToyList& list = kToyLists[position];
    copy->onClick().add([self, &list] {
        if (self) {
            self->loadToyList(list);
        }
    });
}

void KnotMenuControl::BackFromCategory() {
    // 1. The back button does exactly one thing at a time.
    if (backBtn) {
        backBtn->onClick().removeAll();
        const engine::Ref<KnotMenuControl> self = engine::refTo(this);
        backBtn->onClick().add([self] {
            if (self) {
                self->closeMenu();
            }
        });
    }

    // 2. The details panel closes with the menu's back button.
    if (_gameController) {
        _gameController->detailsButtonReset();
    }
}

void KnotMenuControl::closeMenu() {
    if (!playAnim(_director4.get(), "_director4", kMenuClose)) {
        return;
    }
    if (_gameController) {
        _gameController->knotmenuopen = false;
    }
}

void KnotMenuControl::KnotMenuOpen() {
    // The opening timeline also switches the menu's canvas on.
    if (!playAnim(_director4.get(), "_director4", kMenuOpen)) {
        return;
    }
    // Stays shown from now on: only the scene start hides it.
    engine::setActive(backToknotBtn, true);
    // The puzzle takes no sends while the menu covers it.
    if (_gameController) {
        _gameController->knotmenuopen = true;
    }
}

void KnotMenuControl::BackToCategoryFromMenu() {
    if (!playAnim(_director2.get(), "_director2", kLanguageOut)) {
        return;
    }
    setScrolling(true);
    BackFromCategory();
}

// --- toy lists ------------------------------------------------------------------------------------

void KnotMenuControl::Toys3Load() {
    loadToyList(kToyLists[0]);
}

void KnotMenuControl::Toys5Load() {
    loadToyList(kToyLists[1]);
}

void KnotMenuControl::Toys7Load() {
    loadToyList(kToyLists[2]);
}

void KnotMenuControl::loadToyList(const ToyList& list) {
    // 1. The list comes in.
    if (_director3) {
        _director3->play();
    }

    // 2. The catalogue as it is saved now.
    if (!datamanager) {
        engine().log().error("KnotMenuControl: no data manager to read the toys from");
        return;
    }
    datamanager->Load();
    const std::shared_ptr<const PlayerData> record = datamanager->data;

    // 3. Where the player last chose a toy from this list, if anywhere.
    engine::Preferences& prefs = engine().prefs();
    const auto state = std::make_shared<const ListState>(
        ListState{prefs.getInt(PreferenceKeys::scrollMentesKey(list.pieceCount))});
    const float position = prefs.getFloat(PreferenceKeys::scrollPosKey(list.pieceCount));

    // 4. Buttons of the previous list go.
    clearButtons();

    // 5. The three lists should be parallel; where they are not, only whole entries are shown.
    if (defaultButton && knotsContainer) {
        const std::vector<std::string>& models = (*record).*list.lists.Prefab_name;
        const std::vector<std::string>& shown = (*record).*list.lists.Name;
        const std::vector<std::string>& pictures = (*record).*list.lists.Texture_name;
        const std::size_t count = std::min({models.size(), shown.size(), pictures.size()});
        if (count != models.size() || count != shown.size() || count != pictures.size()) {
            engine().log().error(std::string("KnotMenuControl: the saved lists of the ") + list.lists.prefix +
                                 "-piece toys differ in length; showing the first " + std::to_string(count));
        }
        for (_index = 0; static_cast<std::size_t>(_index) < count; ++_index) {
            const auto i = static_cast<std::size_t>(_index);
            addToyButton(list, state, models[i], shown[i], pictures[i]);
        }
    }

    // 6. The position where the player last chose a toy from this list, or the top.
    if (scroll_rect) {
        if (state->scrollmentes != 0) {
            scroll_rect->setVerticalNormalizedPosition(position);
            SetScrollPos(position);
        } else {
            scroll_rect->setVerticalNormalizedPosition(1.0f);
        }
    }

    // 7. The back button returns to the category list.
    if (backBtn) {
        backBtn->onClick().removeAll();
        const engine::Ref<KnotMenuControl> self = engine::refTo(this);
        backBtn->onClick().add([self] {
            if (self) {
                self->CategoryListLoad();
            }
        });
    }

    // 8. The loaded toy's button shows green.
    ShowActualButton();
}

void KnotMenuControl::addToyButton(const ToyList& list, const std::shared_ptr<const ListState>& state,
                                   const std::string& model, const std::string& shown,
                                   const std::string& picture) {
    engine::Button& templateButton = *defaultButton;
    auto* script = templateButton.getComponent<DefaultButtonScript>();

    // 1.–6. The template is filled and then copied, so the copy carries what it shows.
    templateButton.object().setName(model);
    if (script) {
        if (engine::Image* image = script->kep.get()) {
            image->sprite = toyPicture(picture);
        }
        if (engine::Label* label = script->name_text.get()) {
            showToyName(*label, model, shown);
            label->gradientPreset = gradFishing;
        }
        script->showMedal(engine().prefs().getString(PreferenceKeys::osztalyzatKey(model)));
        script->prefabname = model;
    }

    // 7. The toy's button goes into the list.
    engine::Button* copy = copyIntoList(templateButton);
    const engine::Ref<KnotMenuControl> self = engine::refTo(this);
    copy->onClick().add([self, &list, state, model] {
        if (self) {
            self->chooseToy(list, *state, model);
        }
    });
}

void KnotMenuControl::chooseToy(const ToyList& list, const ListState& state, const std::string& name) {
    // 1., 2. Stored on every press, also when the toy is not loaded after all.
    engine::Preferences& prefs = engine().prefs();
    if (scroll_rect) {
        prefs.setFloat(PreferenceKeys::scrollPosKey(list.pieceCount),
                       scroll_rect->verticalNormalizedPosition());
    }
    if (state.scrollmentes == 0) {
        prefs.setInt(PreferenceKeys::scrollMentesKey(list.pieceCount), 1);
    }

    // 3. The chosen toy replaces the one in play.
    LoadCsomo(name);
}

std::shared_ptr<engine::Sprite> KnotMenuControl::toyPicture(const std::string& picture) {
    // The name comes from the save file: the engine refuses one that would leave the picture folder.
    if (!engine().resources().resolve(kPictureFolder, picture, kPictureExtension)) {
        return nullptr;
    }
    const std::string path = std::string(kPictureFolder) + "/" + picture + kPictureExtension;
    std::shared_ptr<engine::Texture> texture = engine().loadAsset<engine::Texture>(path);
    if (!texture) {
        return nullptr;
    }
    const engine::Rect whole{{0.0f, 0.0f},
                             {static_cast<float>(texture->width()), static_cast<float>(texture->height())}};
    return engine::Sprite::create(std::move(texture), whole, kPicturePivot, kPicturePixelsPerUnit);
}

void KnotMenuControl::ShowActualButton() {
    if (!knotsContainer) {
        return;
    }
    forEachActive(*knotsContainer, [this](engine::Object& object) {
        auto* script = object.getComponent<DefaultButtonScript>();
        // Category buttons carry no toy and keep their colour.
        if (!script || script->prefabname.empty() || !script->hatter) {
            return;
        }
        script->hatter->color = script->prefabname == oldname ? kLoadedToyColor : kOtherToyColor;
    });
}

void KnotMenuControl::SetScrollPos(float spos) {
    // Belongs to this component: it does not run once the menu is switched off or gone.
    startSequence().wait(kScrollSettleDelay).then([this, spos] {
        if (scroll_rect) {
            scroll_rect->setVerticalNormalizedPosition(spos);
        }
    });
}

// --- loading toys ---------------------------------------------------------------------------------

void KnotMenuControl::SimpleLoadJatek(const std::string& jateknev) {
    // The name comes from saved data: the engine refuses one that would leave the model folder, a
    // missing model and a refused file, each with one line naming the file; no toy appears.
    engine().instantiateModel(kModelFolder, jateknev);
}

void KnotMenuControl::showToyName(engine::TextLabel& label, const std::string& model,
                                  const std::string& shown) {
    const std::string key = kToyNameKey + model;
    if (engine().service<engine::Localization>().has(key)) {
        label.key = key;
    } else {
        label.setText(shown);
    }
}

std::optional<engine::StagedLoad> KnotMenuControl::prepareToy(const std::string& name) {
    return engine().prepareModel(kModelFolder, name);
}

void KnotMenuControl::FirstLoadToy(const std::string& name) {
    // Nothing to remove first: at the scene start no toy stands in the room.
    engine().prefs().setString(PreferenceKeys::kToys, name);
    oldname = name;
    if (_gameController) {
        _gameController->loadJatekName = name;
    }
    SimpleLoadJatek(name);
    loadpossible = false;
    nameToyInRoom(name);
}

void KnotMenuControl::LoadCsomo(const std::string& name) {
    // 1. Whatever a pending load says.
    if (name == oldname) {
        ImmediatelyBacktoKnots();
        return;
    }

    // 2. Until the new board has started, one toy is being loaded already.
    if (!loadpossible) {
        return;
    }

    // The new toy is built and checked before anything of the one in play changes: a model that is
    // missing or refused (the engine logs which and where) would otherwise leave the room empty, with
    // no board left to allow the next load. Such a choice changes nothing, the stored toy included.
    std::optional<engine::StagedLoad> model = prepareToy(name);
    if (!model) {
        return;
    }

    // 3. A send still under way belongs to the toy that goes, and must not reach the new one; nor
    //    must its finish presentation, which would slide the grading panel over the new toy.
    oldknot = engine::refTo(engine().findWithTag(SceneTags::kToy));
    if (oldknot) {
        engine().destroy(*oldknot);
    }
    if (_gameController) {
        _gameController->abandonSend();
        _gameController->stopFinishPresentation();
    }

    // 4. The next start loads this toy.
    engine().prefs().setString(PreferenceKeys::kToys, name);

    // 5. The previous toy's clock stops; the new one starts at its first send.
    oldname = name;
    if (_gameController) {
        _gameController->loadJatekName = name;
        _gameController->TimeStart = false;
    }

    // 6., 7. Placed in the frame the old toy goes, so that the room is never without one. A model
    // that carries no toy starts no board, which would never allow a load again.
    engine().place(std::move(*model));
    loadpossible = engine().findWithTag(SceneTags::kToy) == nullptr;

    // 8. The loaded toy's button shows green.
    ShowActualButton();
    nameToyInRoom(name);
}

void KnotMenuControl::nameToyInRoom(const std::string& name) {
    // The name standing in the room follows the toy in it; the model name stands in for a toy the
    // language tables do not know.
    if (knotname) {
        showToyName(*knotname, name, name);
    }
}

void KnotMenuControl::ImmediatelyBacktoKnots() {
    // 1. The language panel goes first, or it would stay over the closed menu.
    if (languagePanel && languagePanel->activeSelf()) {
        if (!playAnim(_director2.get(), "_director2", kLanguageOut)) {
            return;
        }
        setScrolling(true);
    }

    // 2. The menu's timeline for closing at once.
    if (!playAnim(_director4.get(), "_director4", kMenuCloseNow)) {
        return;
    }

    // 3.–5. The play view comes back with the details closed, and sends are accepted again.
    if (_gameController) {
        _gameController->CameraClear();
        _gameController->detailsButtonReset();
        _gameController->knotmenuopen = false;
    }
}

// --- panels and links -----------------------------------------------------------------------------

void KnotMenuControl::LanguagePanelIn() {
    // 1. Pressed again while it is shown, it plays nothing a second time.
    if (!languagePanel || languagePanel->activeSelf()) {
        return;
    }

    // 2., 3. The panel comes in on its own player.
    languagePanel->setActive(true);
    if (!playAnim(_director2.get(), "_director2", kLanguageIn)) {
        return;
    }

    // 4. The list below the panel must not scroll under the player's finger.
    setScrolling(false);
}

void KnotMenuControl::LanguagePanelOut() {
    // The closing timeline leaves the panel switched off.
    if (!playAnim(_director2.get(), "_director2", kLanguageOut)) {
        return;
    }
    setScrolling(true);
}

void KnotMenuControl::Leiras(const std::string& key) {
    // The panel shows the toy's name as the room shows it now, whatever the button passes.
    (void)key;
    if (knotnameText && knotname) {
        knotnameText->setText(knotname->text());
    }
}

void KnotMenuControl::LeirasBackPanel() {
    playAnim(_director.get(), "_director", kDescriptionClose);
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

engine::Button* KnotMenuControl::copyIntoList(engine::Button& templateButton) {
    engine::Object& copy = engine().instantiate(templateButton.object(), knotsContainer.get());
    // The templates wait switched off; a copy in the list is there to be seen.
    copy.setActive(true);
    auto* button = copy.getComponent<engine::Button>();
    buttons.push_back(engine::refTo(button));
    return button;
}

bool KnotMenuControl::playAnim(engine::TimelinePlayer* player, const char* playerName, std::size_t entry) {
    if (entry >= anim.size() || !anim[entry]) {
        engine().log().error("KnotMenuControl: anim has no timeline " + std::to_string(entry));
        return false;
    }
    if (!player) {
        engine().log().error(std::string("KnotMenuControl: '") + playerName + "' is not set");
        return false;
    }
    player->play(anim[entry]);
    return true;
}

void KnotMenuControl::setScrolling(bool on) {
    if (scroll_rect) {
        scroll_rect->vertical = on;
    }
}

void KnotMenuControl::prepareStartAnimation() {
    if (anim.size() <= kStartAnimation || !anim[kStartAnimation]) {
        engine().log().error("KnotMenuControl: anim has no start animation " +
                             std::to_string(kStartAnimation));
        return;
    }
    auto* player = kezdoanimacio ? kezdoanimacio->getComponent<engine::TimelinePlayer>() : nullptr;
    if (!player) {
        engine().log().error("KnotMenuControl: 'kezdoanimacio' is not set or has no TimelinePlayer");
        return;
    }
    player->setTimeline(anim[kStartAnimation]);
    kezdoanimacio->setActive(true);
}

void KnotMenuControl::reportSetUpProblems() {
    engine::Log& log = engine().log();
    if (!getComponent<engine::TimelinePlayer>()) {
        log.error("KnotMenuControl: its object has no TimelinePlayer for '_director'");
    }
    for (const auto& [name, button] : {std::pair{"defaultButton", defaultButton.get()},
                                       std::pair{"categoryButton", categoryButton.get()}}) {
        if (button && !button->getComponent<DefaultButtonScript>()) {
            log.error(std::string("KnotMenuControl: the template '") + name + "' has no DefaultButtonScript");
        }
    }
    if (categoryList && categorySprite.size() < categoryList->category.size()) {
        log.error("KnotMenuControl: categorySprite holds " + std::to_string(categorySprite.size()) +
                  " pictures for " + std::to_string(categoryList->category.size()) + " categories");
    }
}

void KnotMenuControl::hideDetailsControl() {
    engine::setActive(detailsButton, false);
}
