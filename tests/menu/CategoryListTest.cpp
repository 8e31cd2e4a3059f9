/*
 * Drives the menu's category list in a MenuRoom and compares the object names in the list
 * container with the order expected. A typical test opens the room, acts through a button press or
 * a direct call on KnotMenuControl, and steps a frame before it reads the list, so that a rebuilt
 * list has taken the old one's place. The fixture catalogue supplies the toys unless a test writes
 * its own, which has to happen before the start that should read it. Medal counts come from the
 * preferences, so the grades are set there and the list is then built again.
 */
#include <gtest/gtest.h>

#include "MenuRoom.h"
#include "platform/storage/Preferences.h"
#include "platform/system/System.h"
#include "platform/timeline/TimelinePlayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Sprite.h"

using menu_testing::MenuRoom;

namespace {

const std::vector<std::string> kCategoryList = {"Three pieces", "Five pieces",     "Seven pieces",
                                                "Ten pieces",   "Thirteen pieces", "ReviewsButton"};

TEST(CategoryList, HoldsTheCategoriesInCatalogueOrderThenTheReviewButton) {
    MenuRoom room;
    room.open();
    ASSERT_EQ(room.listNames(), kCategoryList);
    const int pieces[] = {3, 5, 7, 10, 13};
    // Stops at five because the sixth entry is the review button, which has no piece count to
    // build a picture name from.
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(kCategoryList[i]);
        DefaultButtonScript& button = room.listScript(kCategoryList[i]);
        EXPECT_EQ(button.prefabname, "");
        // Shown in the player's language, by the catalogue's name.
        EXPECT_EQ(button.name_text->key, "category." + kCategoryList[i]);
        EXPECT_TRUE(button.name_text->enableGradient);
        ASSERT_NE(button.name_text->gradientPreset, nullptr);
        EXPECT_EQ(button.name_text->gradientPreset->assetPath(), "gradCategory");
        ASSERT_NE(button.kep->sprite, nullptr);
        EXPECT_EQ(button.kep->sprite->assetPath(),
                  "sprites/menu/category_" + std::to_string(pieces[i]) + ".png");
        // A copy in the list is shown, and reaches its own parts, not the template's.
        EXPECT_TRUE(button.object().activeInHierarchy());
        // A copy still wired to the template would show the right text on the wrong object;
        // comparing the parent catches that.
        EXPECT_EQ(button.name_text->object().parent(), &button.object());
    }
    EXPECT_EQ(room.menu().buttons.size(), kCategoryList.size());
}

// Returns what a player would see on the badge. The text is read only when the badge and all its
// parents are active, so a text left on a hidden badge cannot pass for a count.
std::string progressOf(MenuRoom& room, const std::string& category) {
    const DefaultButtonScript& button = room.listScript(category);
    if (!button.progressBadge->activeInHierarchy()) {
        return "hidden";
    }
    return button.progressText->text();
}

// Each category that opens a list counts its toys with a medal (a mark alone or a grade that is not
// one of the words earns none); the menu opened again over the list counts anew.
TEST(CategoryList, EachCategoryShowsHowManyOfItsToysHaveAMedal) {
    MenuRoom room;
    room.open();
    engine::Preferences& prefs = room.engine().prefs();
    // Of the twelve three-piece toys only elephant counts: zebra's "Gold" differs in case and
    // giraffe has just the mark, which gives 1/12. The lion's bronze gives 1/2 for five pieces.
    // Thirteen pieces has no toys, so its badge is hidden instead of showing 0/0.
    prefs.setString("elephantosztalyzat", "gold");
    prefs.setString("zebraosztalyzat", "Gold");
    prefs.setString("giraffekirakva", "kirakva");
    prefs.setString("lionosztalyzat", "bronze");
    // The list was first built when the room opened, before these grades existed, so it has to be
    // built again to count them.
    room.menu().CategoryListLoad();
    const std::pair<const char*, const char*> shown[] = {
        {"Three pieces", "1/12"}, {"Five pieces", "1/2"},        {"Seven pieces", "0/1"},
        {"Ten pieces", "0/1"},    {"Thirteen pieces", "hidden"},
    };
    for (const auto& [category, progress] : shown) {
        EXPECT_EQ(progressOf(room, category), progress) << category;
    }

    room.openMenu();
    room.menu().ImmediatelyBacktoKnots();
    room.step();
    // Written while the menu is closed and with no direct call to CategoryListLoad, so the rise
    // from 1/12 to 2/12 must come from opening the menu.
    prefs.setString("giraffeosztalyzat", "silver");
    room.openMenu();
    EXPECT_EQ(progressOf(room, "Three pieces"), "2/12");
}

TEST(CategoryList, EachCategoryWithToysOpensItsListAndAnEmptyOneNothing) {
    // The fixture's catalogue has no thirteen-piece toys: that category stays locked as coming soon.
    const std::pair<std::size_t, std::vector<std::string>> cases[] = {
        {0,
         {"elephant", "giraffe", "zebra", "toy04", "toy05", "toy06", "toy07", "toy08", "toy09", "toy10",
          "toy11", "toy12"}},
        {1, {"lion", "tiger"}},
        {2, {"owl"}},
        {3, {"bear"}},
        {4, kCategoryList},
    };
    // Position 4 expects the category list itself: pressing the empty category leaves the list as
    // it was and logs no error.
    for (const auto& [position, expected] : cases) {
        SCOPED_TRACE(position);
        MenuRoom room;
        room.open();
        room.openMenu();
        // Discards the errors logged while opening, so that the check below covers the press
        // alone.
        room.errors();
        room.press(room.listButton(kCategoryList[position]));
        room.step();
        EXPECT_EQ(room.listNames(), expected);
        EXPECT_TRUE(room.errors().empty());
    }
}

TEST(CategoryList, ACategoryThatGainsToysOpensOnceTheSaveHoldsThem) {
    // An older save without thirteen-piece toys: the merge of the default catalogue brings the new one.
    MenuRoom room;
    room.open();
    room.openMenu();
    room.press(room.listButton("Thirteen pieces"));
    room.step();
    EXPECT_EQ(room.listNames(), kCategoryList);
    // The first start saved a catalogue with no thirteen-piece toys. This one is read by the
    // restart below, so dragon can reach the list only by being merged into that save.
    room.assets().write("catalogue/FishingKnots.json",
                        R"({"category": ["Three pieces", "Five pieces", "Seven pieces", "Ten pieces", )"
                        R"("Thirteen pieces"], "ThreeName": ["Elephant"], "ThreePrefab_name": ["elephant"], )"
                        R"("ThreeTexture_name": ["wide"], "ThirteenName": ["Dragon"], )"
                        R"("ThirteenPrefab_name": ["dragon"], "ThirteenTexture_name": ["tall"]})");
    room.restart();
    room.openMenu();
    room.press(room.listButton("Thirteen pieces"));
    room.step();
    EXPECT_EQ(room.listNames(), std::vector<std::string>{"dragon"});
}

TEST(CategoryList, IsShownFromTheTopAndReplacesWhateverTheListHeld) {
    MenuRoom room;
    room.open();
    KnotMenuControl& menu = room.menu();
    menu.Toys3Load();
    // Moves the list away from the top first; otherwise the 1.0 expected below could simply be the
    // position it already had.
    menu.scroll_rect->setVerticalNormalizedPosition(0.25f);
    menu.CategoryListLoad();
    EXPECT_EQ(menu.scroll_rect->verticalNormalizedPosition(), 1.0f);
    // The scroll position is right as soon as the call returns, but the names are read a frame
    // later, when the toy buttons have made way for the categories.
    room.step();
    EXPECT_EQ(room.listNames(), kCategoryList);
    EXPECT_EQ(menu.buttons.size(), kCategoryList.size());
    // Every build replays the list's own timeline.
    EXPECT_TRUE(menu._director3->isPlaying());
    // One frame of 1/60 second has passed since the build, so the timeline began again from zero
    // and did not run on from the build at the start.
    EXPECT_NEAR(menu._director3->time(), 1.0 / 60.0, 1e-6);
}

// The review button does not depend on the catalogue: an empty category array still yields a list
// of one.
TEST(CategoryList, WithoutCategoriesOnlyTheReviewButtonIsListed) {
    MenuRoom room;
    room.assets().write("catalogue/FishingKnots.json", R"({"category": []})");
    room.open();
    EXPECT_EQ(room.listNames(), std::vector<std::string>{"ReviewsButton"});
}

TEST(CategoryList, TheReviewButtonOpensTheReviewLinkByItself) {
    MenuRoom room;
    room.assets().write("settings.json",
                        R"({"saveKey": 933, "homepageLink": "https://home.example/", "moreAppsLink": )"
                        R"("https://apps.example/", "reviewLink": "https://review.example/toyring"})");
    room.open();
    room.openMenu();
    room.press(room.listButton("ReviewsButton"));
    // Comparing the whole list shows that the link was opened once and that neither of the other
    // two links was opened with it.
    EXPECT_EQ(room.engine().service<engine::System>().openedUrls(),
              std::vector<std::string>{"https://review.example/toyring"});
}

// One back button serves both lists: from a toy list it returns to the categories, from the
// categories it closes the menu. Its action therefore has to be replaced, not added to, when the
// list changes.
TEST(CategoryList, TheBackButtonClosesTheMenuWithOneActionOnly) {
    MenuRoom room;
    room.open();
    KnotMenuControl& menu = room.menu();
    menu.KnotMenuOpen();
    room.stepFor(0.5f);
    // Through a toy list and back: the back button must not keep the toy list's action too.
    room.press(room.listButton("Three pieces"));
    room.press(menu.backBtn->object());
    room.step();
    const std::vector<std::string> categories = room.listNames();
    // Keeps the object's address, not its name, since a rebuilt list would carry the same names on
    // new objects. The comparison at the end shows that closing did not build the list again.
    const engine::Object* first = &room.listButton(categories.front());

    room.press(menu.backBtn->object());
    EXPECT_FALSE(room.controller().knotmenuopen);
    EXPECT_EQ(menu._director4->timeline(), menu.anim[KnotMenuControl::kMenuClose]);
    room.stepFor(0.5f);
    // The canvas is checked only after half a second because the closing timeline has to play out
    // before it is switched off.
    EXPECT_FALSE(menu.myCanvas->enabled());
    EXPECT_EQ(&room.listButton(categories.front()), first);
}

TEST(CategoryList, OpeningTheMenuShowsItOverTheRoomAndStopsSends) {
    MenuRoom room;
    room.open();
    KnotMenuControl& menu = room.menu();
    room.press("MenuOpenCanvas/KnotMenuOpenButton");
    EXPECT_TRUE(room.controller().knotmenuopen);
    EXPECT_TRUE(menu.backToknotBtn->activeSelf());
    EXPECT_EQ(menu._director4->timeline(), menu.anim[KnotMenuControl::kMenuOpen]);
    room.stepFor(0.5f);
    EXPECT_TRUE(menu.myCanvas->enabled());
    // By now the opening timeline has brought the panel to its resting place at the origin.
    EXPECT_EQ(room.object("MenuCanvas/MenuPanel")->transform().localPosition(), glm::vec3(0.0f));

    // Once shown, the back-to-toy button stays.
    menu.ImmediatelyBacktoKnots();
    room.step();
    EXPECT_TRUE(menu.backToknotBtn->activeSelf());
}

TEST(CategoryList, OnceTheMenuIsSwitchedOffItsButtonsDoNothing) {
    MenuRoom room;
    room.open();
    KnotMenuControl& menu = room.menu();
    menu.KnotMenuOpen();
    room.stepFor(0.5f);
    // Switches off the object that holds the menu control, not the buttons, which sit under
    // MenuCanvas. The taps below still land, and it is the menu that must ignore them: neither the
    // list nor knotmenuopen may change.
    room.object("KnotMenu")->setActive(false);

    room.press(room.listButton("Three pieces"));
    room.press(menu.backBtn->object());
    room.step();
    EXPECT_EQ(room.listNames(), kCategoryList);
    EXPECT_TRUE(room.controller().knotmenuopen);
}

}  // namespace
