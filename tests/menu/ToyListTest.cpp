#include <gtest/gtest.h>

#include <filesystem>

#include "MenuRoom.h"
#include "data/DataManager.h"
#include "menu/ToyLists.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Label3D.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiScene.h"

using menu_testing::MenuRoom;

namespace {

const engine::Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};
const engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// Replaces the saved three-piece lists, as an older or damaged save would hold them.
void saveThreePieceLists(MenuRoom& room, std::vector<std::string> names, std::vector<std::string> models,
                         std::vector<std::string> pictures) {
    // The three lists run in parallel: the entries at one index describe one toy. Nothing here
    // makes their lengths agree, which the test with lists out of step relies on. Going through
    // Save() keeps the save itself acceptable, so only the lists are odd.
    DataManager& manager = *room.menu().datamanager;
    manager.data->ThreeName = std::move(names);
    manager.data->ThreePrefab_name = std::move(models);
    manager.data->ThreeTexture_name = std::move(pictures);
    manager.Save();
}

TEST(ToyList, ShowsEachToyWithItsNamePictureAndMarksTheLoadedOne) {
    MenuRoom room;
    room.open();
    room.menu().Toys3Load();
    const std::vector<std::string> names = room.listNames();
    ASSERT_EQ(names.size(), 12u);
    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        DefaultButtonScript& button = room.listScript(names[i]);
        EXPECT_EQ(button.prefabname, names[i]);
        std::string shown = names[i];
        // The fixture's names are lower-case model names with a capital: 'e' - 'a' + 'A' is 'E',
        // so "elephant" is shown as "Elephant".
        shown[0] = static_cast<char>(shown[0] - 'a' + 'A');
        EXPECT_EQ(button.name_text->text(), shown);
        ASSERT_NE(button.name_text->gradientPreset, nullptr);
        EXPECT_EQ(button.name_text->gradientPreset->assetPath(), "gradFishing");
        EXPECT_FALSE(button.name_text->enableGradient);  // as the template has it

        // The whole picture, centred: "wide" is 4 × 2 and "tall" 2 × 6.
        const engine::Sprite* picture = button.kep->sprite.get();
        ASSERT_NE(picture, nullptr);
        // The fixture catalogue alternates the two pictures: index 0 is "wide", index 1 "tall",
        // and so on.
        const glm::vec2 size = i % 2 == 0 ? glm::vec2(4.0f, 2.0f) : glm::vec2(2.0f, 6.0f);
        EXPECT_EQ(picture->rect(), (engine::Rect{{0.0f, 0.0f}, size}));
        EXPECT_EQ(picture->pivot(), glm::vec2(0.5f));
        EXPECT_EQ(picture->pixelsPerUnit(), 100.0f);

        EXPECT_EQ(button.hatter->color, names[i] == "elephant" ? kGreen : kWhite);
    }
}

// A name the player's save holds in place of the shipped one is the one shown; the shipped names
// show in the player's language.
TEST(ToyList, ASavedNameShowsAndTheShippedNamesShowTranslated) {
    MenuRoom room;
    room.open();
    room.menu().languageSetup("hu");
    DataManager& manager = *room.menu().datamanager;
    manager.data->ThreeName[1] = "Zsiráf Géza";
    manager.Save();
    room.menu().Toys3Load();
    room.step();
    EXPECT_EQ(room.listScript("elephant").name_text->text(), "Elefánt");
    EXPECT_EQ(room.listScript("giraffe").name_text->text(), "Zsiráf Géza");
    // The same save in another language keeps the saved name.
    room.menu().languageSetup("de");
    room.step();
    EXPECT_EQ(room.listScript("elephant").name_text->text(), "Elefant");
    EXPECT_EQ(room.listScript("giraffe").name_text->text(), "Zsiráf Géza");
    // So does the name standing in the room, also from the next start on.
    EXPECT_EQ(room.menu().knotname->text(), "Elefant");
    room.menu().LoadCsomo("giraffe");
    room.step(2);
    EXPECT_EQ(room.menu().knotname->text(), "Zsiráf Géza");
    room.restart();
    EXPECT_EQ(room.menu().knotname->text(), "Zsiráf Géza");
}

TEST(ToyList, TheMedalFollowsTheExactGradeText) {
    // Each number is an index into csillagok. Capitals, a leading space or an unknown word give 0,
    // the same as no grade. The case without a key has to come first, because the rounds share one
    // room and the key stays once it is set.
    const std::pair<const char*, std::size_t> cases[] = {
        {nullptr, 0}, {"", 0},      {"bronze", 1},   {"silver", 2},       {"gold", 3},
        {"Gold", 0},  {" gold", 0}, {"platinum", 0}, {"nincskirakva", 0},
    };
    MenuRoom room;
    room.open();
    for (const auto& [grade, medal] : cases) {
        SCOPED_TRACE(grade ? grade : "no key");
        if (grade) {
            room.engine().prefs().setString("giraffeosztalyzat", grade);
        }
        room.menu().Toys3Load();
        DefaultButtonScript& button = room.listScript("giraffe");
        // Two missing sprites would compare equal, so the sprite has to exist before the
        // comparison means anything.
        ASSERT_NE(button.csillagKep->sprite, nullptr);
        EXPECT_EQ(button.csillagKep->sprite, button.csillagok[medal]);
        room.step();
    }
}

// A toy put together once shows the assembled mark until it earns a medal, which then shows instead.
TEST(ToyList, AToyFinishedWithoutAMedalShowsTheAssembledMark) {
    struct Case {
        const char* grade;
        const char* assembled;
        std::size_t medal;  // kMedalCount: the assembled mark
    };
    const Case cases[] = {
        {"", "kirakva", DefaultButtonScript::kMedalCount},
        {"bronze", "kirakva", DefaultButtonScript::kBronzeMedal},
        {"", "nincskirakva", DefaultButtonScript::kNoMedal},
        {"", "", DefaultButtonScript::kNoMedal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.grade) + " " + c.assembled);
        MenuRoom room;
        room.open();
        room.engine().prefs().setString("giraffeosztalyzat", c.grade);
        room.engine().prefs().setString("giraffekirakva", c.assembled);
        room.menu().Toys3Load();
        const DefaultButtonScript& button = room.listScript("giraffe");
        ASSERT_NE(button.assembledMark, nullptr);
        EXPECT_EQ(button.csillagKep->sprite, c.medal == DefaultButtonScript::kMedalCount
                                                 ? button.assembledMark
                                                 : button.csillagok[c.medal]);
    }
}

// The menu opened again over a list built before a finish: the same rows, where the player left them,
// with the medal and the mark as they stand now.
TEST(ToyList, OpeningTheMenuOverAnOldListShowsTheMedalsAsTheyStandWhereTheListStood) {
    MenuRoom room;
    room.open();
    room.openMenu();
    room.menu().Toys3Load();
    room.stepFor(0.1f);
    room.menu().scroll_rect->setVerticalNormalizedPosition(0.4f);
    const engine::Object* row = &room.listButton("giraffe");
    room.menu().ImmediatelyBacktoKnots();
    room.step();

    room.engine().prefs().setString("giraffeosztalyzat", "silver");
    room.engine().prefs().setString("zebrakirakva", "kirakva");
    room.openMenu();
    EXPECT_EQ(&room.listButton("giraffe"), row);
    EXPECT_EQ(room.menu().scroll_rect->verticalNormalizedPosition(), 0.4f);
    const DefaultButtonScript& giraffe = room.listScript("giraffe");
    EXPECT_EQ(giraffe.csillagKep->sprite, giraffe.csillagok[DefaultButtonScript::kSilverMedal]);
    const DefaultButtonScript& zebra = room.listScript("zebra");
    EXPECT_EQ(zebra.csillagKep->sprite, zebra.assembledMark);
}

// A row builds its picture, name and medal once it is seen or looked up: opening the list builds none,
// the rows in view come as the list is laid out, and a row out of view shows the medal as it stands
// when it comes, however the medal changed meanwhile.
TEST(ToyList, ARowBuildsItsPartsOnceItIsSeenWithTheMedalAsItStandsThen) {
    MenuRoom room;
    room.open();
    room.openMenu();
    // Rows as high as the game's, so that the fixture's screen shows a few of its twelve.
    room.menu().defaultButton->object().addComponent<engine::UiRect>().size = {0.0f, 220.0f};
    room.menu().Toys3Load();
    room.errors();  // the fixture room's own, from its start
    const std::vector<std::string> names = room.listNames();
    const auto waiting = [&room] {
        std::vector<std::string> rows;
        for (const auto& row : room.engine().findByPath(MenuRoom::kListPath)->children()) {
            if (row->partsToCome()) {
                rows.push_back(row->name());
            }
        }
        return rows;
    };
    EXPECT_EQ(waiting(), names);

    engine::UiScene::elements(room.engine());
    const std::vector<std::string> unseen = waiting();
    ASSERT_FALSE(unseen.empty());
    ASSERT_LT(unseen.size(), names.size());
    EXPECT_EQ(unseen.back(), names.back());
    EXPECT_EQ(room.listScript(names.front()).csillagKep->sprite,
              room.listScript(names.front()).csillagok[DefaultButtonScript::kNoMedal]);

    room.engine().prefs().setString(names.back() + "osztalyzat", "gold");
    ToyLists(room.menu()).refreshMedals();
    EXPECT_EQ(waiting(), unseen);
    const DefaultButtonScript& last = room.listScript(names.back());
    EXPECT_EQ(last.csillagKep->sprite, last.csillagok[DefaultButtonScript::kGoldMedal]);
    EXPECT_EQ(last.name_text->text(), "Toy12");
    EXPECT_NE(last.kep->sprite, nullptr);
    EXPECT_EQ(room.errors(), std::vector<std::string>{});
}

TEST(ToyList, IsReadFromTheSaveAtEveryOpeningAndTheBackButtonReturnsToTheCategories) {
    MenuRoom room;
    room.open();
    room.openMenu();
    // Saved after the room has opened, with fewer toys and the zebra first, so a list kept from
    // the start would show.
    saveThreePieceLists(room, {"Zebra", "Elephant"}, {"zebra", "elephant"}, {"tall", "wide"});
    room.menu().Toys3Load();
    room.step();
    EXPECT_EQ(room.listNames(), (std::vector<std::string>{"zebra", "elephant"}));

    room.press(room.menu().backBtn->object());
    room.step();
    EXPECT_EQ(room.listNames().back(), "ReviewsButton");
}

TEST(ToyList, ListsSavedOutOfStepShowTheCategoryRebuiltFromTheDefaultCatalogue) {
    MenuRoom room;
    room.open();
    // Two names against three models and three pictures.
    saveThreePieceLists(room, {"Elephant", "Giraffe"}, {"elephant", "giraffe", "zebra"},
                        {"wide", "tall", "wide"});
    room.errors();
    room.menu().Toys3Load();
    room.step();
    // The load mends the category before the list is built: every default toy, nothing lost.
    EXPECT_EQ(room.listNames(), room.menu().datamanager->fishing_defaultList->ThreePrefab_name);
    EXPECT_EQ(room.listNames().size(), 12u);
    EXPECT_EQ(room.errors().size(), 1u);
}

TEST(ToyList, APictureThatIsMissingOrOutsideItsFolderShowsNoPicture) {
    MenuRoom room;
    room.open();
    // A folder named as a picture is no picture either.
    std::filesystem::create_directories(room.assets().path() / "JatekKepek/folder.png");
    saveThreePieceLists(room, {"A", "B", "C", "D"}, {"elephant", "giraffe", "zebra", "duck"},
                        {"none", "../sprites/x", "wide", "folder"});
    room.errors();
    room.menu().Toys3Load();
    EXPECT_EQ(room.listScript("elephant").kep->sprite, nullptr);
    EXPECT_EQ(room.listScript("giraffe").kep->sprite, nullptr);
    EXPECT_NE(room.listScript("zebra").kep->sprite, nullptr);
    EXPECT_EQ(room.listScript("duck").kep->sprite, nullptr);
    EXPECT_EQ(room.errors().size(), 3u);
}

TEST(ToyList, ARefusedSaveShowsAnEmptyListThatStillLeadsBack) {
    MenuRoom room;
    room.open();
    room.openMenu();
    // With a hash that does not fit the saved data, the load refuses the whole save.
    room.engine().prefs().setString("HASH", "0000");
    room.menu().Toys3Load();
    room.step();
    EXPECT_TRUE(room.listNames().empty());
    EXPECT_EQ(room.menu().scroll_rect->verticalNormalizedPosition(), 1.0f);

    room.press(room.menu().backBtn->object());
    room.step();
    EXPECT_EQ(room.listNames().size(), 6u);
}

// --- scroll memory -------------------------------------------------------------------------------

float position(MenuRoom& room) {
    return room.menu().scroll_rect->verticalNormalizedPosition();
}

void scrollTo(MenuRoom& room, float p) {
    room.menu().scroll_rect->setVerticalNormalizedPosition(p);
}

TEST(ScrollMemory, AChoiceStoresThePositionWhichTheNextOpeningShowsAtOnceAndAgainALittleLater) {
    MenuRoom room;
    room.open();
    room.openMenu();
    KnotMenuControl& menu = room.menu();
    menu.Toys3Load();
    EXPECT_EQ(position(room), 1.0f);  // never chosen from: the top

    scrollTo(room, 0.375f);
    room.press(room.listButton("zebra"));
    EXPECT_EQ(room.engine().prefs().getFloat("Toys3_scrollpos"), 0.375f);
    EXPECT_EQ(room.engine().prefs().getInt("Toys3_scrollmentes"), 1);
    EXPECT_FALSE(room.engine().prefs().hasKey("Toys5_scrollpos"));

    // Leaving by the back button after scrolling stores nothing.
    scrollTo(room, 0.1f);
    room.press(menu.backBtn->object());
    EXPECT_EQ(position(room), 1.0f);
    menu.Toys3Load();
    EXPECT_EQ(position(room), 0.375f);

    // The list settles after it is built; the position is set again 0.05 s later.
    scrollTo(room, 0.9f);
    // At 60 frames a second, two frames are about 0.033 s, short of the 0.05 s; four are about
    // 0.067 s, past it.
    room.step(2);
    EXPECT_EQ(position(room), 0.9f);
    room.step(2);
    EXPECT_EQ(position(room), 0.375f);

    // Each category keeps its own.
    menu.Toys5Load();
    EXPECT_EQ(position(room), 1.0f);
    // Long enough for the later step to have run, which must not bring in the position of the
    // other category.
    room.stepFor(0.1f);
    EXPECT_EQ(position(room), 1.0f);
}

TEST(ScrollMemory, TheTenAndThirteenPieceListsKeepTheirOwnKeys) {
    // Thirteen: the fixture has no toys there, so its list is empty and remembers nothing to choose.
    MenuRoom room;
    room.open();
    room.openMenu();
    room.menu().Toys10Load();
    EXPECT_EQ(room.listNames(), std::vector<std::string>{"bear"});
    scrollTo(room, 0.625f);
    room.press(room.listButton("bear"));
    EXPECT_EQ(room.engine().prefs().getFloat("Toys10_scrollpos"), 0.625f);
    EXPECT_EQ(room.engine().prefs().getInt("Toys10_scrollmentes"), 1);
    EXPECT_FALSE(room.engine().prefs().hasKey("Toys7_scrollpos"));
    room.menu().Toys13Load();
    room.step();
    EXPECT_TRUE(room.listNames().empty());
    EXPECT_EQ(position(room), 1.0f);
    room.restart();
    room.menu().Toys10Load();
    EXPECT_EQ(position(room), 0.625f);
}

TEST(ScrollMemory, SurvivesARestartOfTheApp) {
    MenuRoom room;
    room.open();
    room.openMenu();
    room.menu().Toys5Load();
    scrollTo(room, 0.2f);
    room.press(room.listButton("tiger"));
    // After the restart the position can only come from the stored preferences.
    room.restart();
    room.menu().Toys5Load();
    EXPECT_EQ(position(room), 0.2f);
}

TEST(ScrollMemory, IsStoredAlsoWhenThePressLoadsNothing) {
    MenuRoom room;
    room.open();
    room.openMenu();
    room.menu().Toys3Load();
    // The loaded toy: back to it.
    scrollTo(room, 0.5f);
    room.press(room.listButton("elephant"));
    EXPECT_EQ(room.engine().prefs().getFloat("Toys3_scrollpos"), 0.5f);
    // Another toy while a load is still pending: refused.
    room.press(room.listButton("giraffe"));
    // No frame has passed since the giraffe was pressed, so its load is still pending. The zebra's
    // press stores 0.25 all the same, and oldname stays at the giraffe.
    scrollTo(room, 0.25f);
    room.press(room.listButton("zebra"));
    EXPECT_EQ(room.engine().prefs().getFloat("Toys3_scrollpos"), 0.25f);
    EXPECT_EQ(room.menu().oldname, "giraffe");
}

TEST(ScrollMemory, TheLaterStepDoesNotRunOnceTheMenuIsSwitchedOff) {
    MenuRoom room;
    room.open();
    // Writes by hand the flag and the position that a choice would store.
    room.engine().prefs().setInt("Toys3_scrollmentes", 1);
    room.engine().prefs().setFloat("Toys3_scrollpos", 0.4f);
    room.menu().Toys3Load();
    scrollTo(room, 0.9f);
    // The list was moved to 0.9 after opening. If the later step still ran within these six
    // frames, the position would be back at 0.4.
    room.object("KnotMenu")->setActive(false);
    room.stepFor(0.1f);
    EXPECT_EQ(position(room), 0.9f);
}

}  // namespace
