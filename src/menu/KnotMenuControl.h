#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/AssetRef.h"
#include "data/FishingKnots.h"
#include "flow/ToyMenu.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class Button;
class Canvas;
class ColorGradient;
class Label;
class Label3D;
class TextLabel;
class Object;
class ScrollView;
class Sprite;
class Timeline;
class TimelinePlayer;
}  // namespace engine

class DataManager;
class PuzzleControl;

// The toy menu ("knot menu") over the room: start-up (first or later start of the app), the category
// list, the toy lists with their medals and scroll memory, loading and switching toys, the language and
// description panels and the links. Its panels move by timelines of the scene; the component starts
// them, switches objects on and off and fills the list container with copies of button templates.
// Each of those parts is a helper of its own working on these fields (MenuStartUp, CategoryList,
// ToyLists, ToyLoader, MenuPanels); the fields and operations here are what scenes and saves name.
class KnotMenuControl : public ToyMenu {
    ENGINE_COMPONENT(KnotMenuControl)
  public:
    static const engine::FieldTable& fields();
    void awake() override;
    void start() override;
    void onDisable() override;

    // --- start-up and the category list ------------------------------------------------------
    void Initalization(bool fs);  // fs: the save file existed (a later start)
    void languageSetup(const std::string& newlanguage);
    void CategoryListLoad();
    void BackFromCategory();        // the back button closes the menu
    void BackToCategoryFromMenu();  // the language panel goes, the back button closes the menu again
    void KnotMenuOpen();

    // --- toy lists ----------------------------------------------------------------------------
    void Toys3Load();
    void Toys5Load();
    void Toys7Load();
    void Toys10Load();
    void Toys13Load();
    void ShowActualButton();        // marks the loaded toy's button green
    void SetScrollPos(float spos);  // the list's position again 0.05 s later, once the list has settled

    // --- loading toys ---------------------------------------------------------------------------
    void SimpleLoadJatek(
        const std::string& jateknev) override;  // create the toy ("jatek") of that model name
    std::optional<engine::StagedLoad> prepareToy(const std::string& name) override;
    void FirstLoadToy(const std::string& name);  // the toy of the scene start
    void LoadCsomo(const std::string& name);     // switch to the chosen toy ("csomó": knot)
    void NextToy();                              // switch to the toy after the one loaded (ToyOrder)
    void ImmediatelyBacktoKnots();               // close the menu at once and show the toy
    void allowToyLoads() override { loadpossible = true; }
    void hideDetailsControl() override;

    // --- panels and links ---------------------------------------------------------------------
    void LanguagePanelIn();
    void LanguagePanelOut();
    void Leiras(const std::string& key);  // fill the description ("leírás") panel; key is not used
    void LeirasBackPanel();
    void Homepage();
    void MoreApps();
    void Reviews();

    // Where the toy models live, under the assets root.
    static constexpr const char* kModelFolder = "Jatekok";
    // Where the toy pictures live, and the kind of file they are.
    static constexpr const char* kPictureFolder = "JatekKepek";
    static constexpr const char* kPictureExtension = ".png";
    static constexpr const char* kDefaultToy = "elephant";
    static constexpr const char* kDefaultLanguage = "en";
    // A toy's name in the language tables: this prefix and its model name.
    static constexpr const char* kToyNameKey = "toy.";
    // A category's name in the language tables: this prefix and its name in the catalogue.
    static constexpr const char* kCategoryNameKey = "category.";

    // Entries of `anim`, as the scene fills it.
    static constexpr std::size_t kMenuOpen = 0;
    static constexpr std::size_t kMenuClose = 1;
    static constexpr std::size_t kDescriptionClose = 3;
    static constexpr std::size_t kLanguageIn = 4;
    static constexpr std::size_t kLanguageOut = 5;
    static constexpr std::size_t kMenuCloseNow = 6;
    static constexpr std::size_t kStartAnimation = 9;

    // --- fields, in their documented order ------------------------------------------------------
    engine::Ref<engine::Label3D> knotname;  // the toy's name standing in the room
    engine::Ref<DataManager> datamanager;   // found at creation
    engine::Ref<PuzzleControl> _gameController;
    engine::Ref<engine::TimelinePlayer> _director;        // on this object, taken at the start step
    engine::Ref<engine::TimelinePlayer> _director2;       // the language panel in and out
    engine::Ref<engine::TimelinePlayer> _director3;       // replays its own timeline whenever a list is built
    engine::Ref<engine::TimelinePlayer> _director4;       // the menu open and closed
    std::vector<std::shared_ptr<engine::Timeline>> anim;  // by the fixed entries above
    engine::Ref<engine::Label> knotnameText;              // title of the description panel
    // Body of the description panel: what the language tables say about the toy in the room
    // ("leírás": description), or about the game where they say nothing of it.
    engine::Ref<engine::Label> leirasText;
    std::string oldname;                  // model name of the toy loaded last; "" until the first load
    engine::Ref<engine::Object> oldknot;  // the previous toy's root, as last found by its tag
    engine::Ref<engine::Object> languagePanel;
    bool loadpossible = false;                   // a toy may be loaded now
    engine::Ref<engine::Object> knotsContainer;  // parent of every list button
    engine::Ref<engine::Object> backToknotBtn;   // back to the toy; its action is the scene's
    engine::Ref<engine::ScrollView> scroll_rect;
    engine::Ref<engine::Button> backBtn;
    engine::Ref<engine::Button> defaultButton;  // template of the toy buttons
    engine::Ref<engine::Button> categoryButton;
    engine::Ref<engine::Button> ReviewsButton;
    std::shared_ptr<engine::ColorGradient> gradCategory;  // of the category names
    std::shared_ptr<engine::ColorGradient> gradFishing;   // of the toy names
    AssetRef<FishingKnots> categoryList;                  // only its category names are read
    std::vector<engine::Ref<engine::Button>> buttons;     // what the list container holds now
    std::int32_t _index = 0;                              // position while a toy list is built
    bool _directory = false;                    // the save file existed at creation: not a first start
    engine::Ref<engine::Object> kezdoanimacio;  // the start animation ("kezdő animáció"), with its player
    engine::Ref<engine::Canvas> myCanvas;
    std::vector<std::shared_ptr<engine::Sprite>> categorySprite;  // by position in the category list
    engine::Ref<engine::Object> detailsButton;  // the puzzle screen's details control; the menu only hides it

  private:
    // The parts of the menu's work that stand apart, on its fields.
    friend class CategoryList;
    friend class MenuPanels;
    friend class MenuStartUp;
    friend class ToyLists;
    friend class ToyLoader;

    // Removes every list button and forgets them.
    void clearButtons();
    // A copy of the template as the last child of the list container, switched on and listed; with
    // `alone`, a copy of the template's own object without its children (a row that makes its parts
    // once it is seen).
    engine::Button* copyIntoList(engine::Button& templateButton, bool alone = false);
    // Plays anim[entry] on the player; false, logged, when either is missing.
    bool playAnim(engine::TimelinePlayer* player, const char* playerName, std::size_t entry);
    void setScrolling(bool on);
};
