/*
 * Checks what the menu does as the game starts: whether the start counts as a first one, which toy
 * and language come up, and what becomes of the preferences and the save file. Opening a fresh
 * MenuRoom is a first start, since its data folder has no save. Tests of later starts therefore
 * open once, change the stored state, and call restart, which keeps the folder. After a restart
 * they fetch the menu, preferences or data manager they need again instead of using references
 * taken before it.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "MenuRoom.h"
#include "data/DataManager.h"
#include "platform/i18n/Localization.h"
#include "platform/storage/Files.h"
#include "platform/storage/Preferences.h"
#include "platform/timeline/TimelinePlayer.h"
#include "platform/ui/Canvas.h"

using menu_testing::MenuRoom;

namespace {

// Asks the running localization, not the stored preference, so a test can tell a language that was
// applied from one that was merely written down.
std::string language(MenuRoom& room) {
    return room.engine().service<engine::Localization>().language();
}

// Tells only that something stands under the save's name, nothing about its content, so the tests
// also check the size of the loaded catalogue.
bool saveExists(MenuRoom& room) {
    engine::Files& files = room.engine().files();
    return files.exists(files.persistentDataDir() / "player.txt");
}

TEST(MenuStart, AFirstStartUsesTheStoredToyAndLanguageThenClearsTheStoreAndSeedsTheSave) {
    MenuRoom room;
    // What an earlier install left in the store, without its save file: choices, but no progress.
    engine::Preferences& prefs = room.engine().prefs();
    prefs.setString("toys", "giraffe");
    prefs.setString("language", "hu");
    // These two keys play no part in choosing the toy or the language; they are here to show that
    // the clearing takes the whole store.
    prefs.setFloat("Toys3_scrollpos", 0.3f);
    prefs.setInt("Toys3_scrollmentes", 1);
    room.open();

    // With neither a save nor progress this is a first start, even though a toy and a language are
    // stored: the tutorial is on and the start animation stays off.
    EXPECT_TRUE(room.controller().tutorial);
    EXPECT_FALSE(room.object("Kezdoanimacio")->activeSelf());
    EXPECT_EQ(room.menu().oldname, "giraffe");
    ASSERT_NE(room.object("giraffe"), nullptr);
    EXPECT_EQ(language(room), "hu");

    // Cleared after the toy and the language were applied; the seeding wrote the digest since.
    engine::Json store;
    prefs.toJson(store);
    // A size of one, together with the HASH check, shows that the toy and language keys went too,
    // although both had just been used.
    EXPECT_EQ(store.size(), 1u) << store.dump();
    EXPECT_TRUE(prefs.hasKey("HASH"));
    EXPECT_TRUE(saveExists(room));
    EXPECT_EQ(room.menu().datamanager->data->ThreePrefab_name.size(), 12u);
}

// A save lost beside the player's progress (a cleaner, a storage fault, a folder restored in part)
// costs the catalogue at most: the grades stay and the save is made anew. Only when the progress is
// gone as well is it a first start.
TEST(MenuStart, ALostSaveKeepsTheProgressAndOnlyLosingBothIsAFirstStart) {
    const std::filesystem::path save = "player.txt";
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path& data)> lose;
        bool firstStart;
    };
    // Each case damages the data folder in its own way. The wording of the first field matters:
    // the last check in the loop takes a text that begins with "a " to mean that something was put
    // in the save's place.
    const Case cases[] = {
        {"the save deleted", [&](const auto& data) { std::filesystem::remove(data / save); }, false},
        {"a folder in its place",
         [&](const auto& data) {
             std::filesystem::remove(data / save);
             // The inner folder makes this one non-empty, so a plain remove cannot clear it out of
             // the way.
             std::filesystem::create_directories(data / save / "inside");
         },
         false},
        {"a dangling link in its place",
         [&](const auto& data) {
             std::filesystem::remove(data / save);
             // The target does not exist, so a check that follows links reports nothing here
             // although the name is taken.
             std::filesystem::create_symlink(data / "gone", data / save);
         },
         false},
        {"a FIFO in its place",
         [&](const auto& data) {
             std::filesystem::remove(data / save);
             // Opening a FIFO for reading normally blocks until a writer appears, so a start that
             // simply opened it would hang.
             ASSERT_EQ(::mkfifo((data / save).c_str(), 0600), 0);
         },
         false},
        {"the save and the preferences deleted",
         [&](const auto& data) {
             std::filesystem::remove(data / save);
             // Takes the grades and best times away as well, which is what turns this case into a
             // first start.
             std::filesystem::remove(data / "prefs.json");
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MenuRoom room;
        room.open();
        room.engine().prefs().setString("zebraosztalyzat", "silver");
        room.engine().prefs().setFloat("zebrabestTime", 9.5f);
        // Puts the grade and the time into prefs.json before the damage, so that the restart can
        // find them there.
        room.step(1);  // the frame's end flushes the store
        // Taken as a copy, because the path is still needed after the restart.
        const std::filesystem::path data = room.engine().files().persistentDataDir();
        c.lose(data);
        room.restart();

        EXPECT_EQ(room.controller().tutorial, c.firstStart);
        engine::Preferences& prefs = room.engine().prefs();
        EXPECT_EQ(prefs.getString("zebraosztalyzat"), c.firstStart ? "" : "silver");
        EXPECT_EQ(prefs.getFloat("zebrabestTime"), c.firstStart ? 0.0f : 9.5f);
        EXPECT_TRUE(saveExists(room));
        EXPECT_EQ(room.menu().datamanager->data->ThreePrefab_name.size(), 12u);
        // Whatever stood in the save's place is kept aside, never written over.
        EXPECT_EQ(std::filesystem::exists(std::filesystem::symlink_status(data / "player.txt.corrupt-1")),
                  std::string_view(c.what).starts_with("a "));
    }
}

TEST(MenuStart, ALaterStartPlaysTheStartAnimationAndAppliesTheStoredChoicesOrTheDefaults) {
    struct Case {
        const char* toy;
        const char* language;
        const char* expectedToy;
        const char* expectedLanguage;
    };
    const Case cases[] = {
        {"", "", "elephant", "en"},
        {"zebra", "hu", "zebra", "hu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expectedToy);
        MenuRoom room;
        room.open();
        // Written between the two starts: the opening above makes the save, and a first start
        // would have cleared these choices.
        room.engine().prefs().setString("toys", c.toy);
        room.engine().prefs().setString("language", c.language);
        room.restart();

        KnotMenuControl& menu = room.menu();
        EXPECT_FALSE(room.controller().tutorial);
        engine::Object* start = room.object("Kezdoanimacio");
        ASSERT_TRUE(start->activeSelf());
        // The start animation runs on the player of its own object, not on one of the menu's
        // directors.
        auto* player = start->getComponent<engine::TimelinePlayer>();
        EXPECT_EQ(player->timeline(), menu.anim[KnotMenuControl::kStartAnimation]);
        EXPECT_TRUE(player->isPlaying());

        EXPECT_EQ(menu.oldname, c.expectedToy);
        EXPECT_EQ(room.controller().loadJatekName, c.expectedToy);
        EXPECT_NE(room.object(c.expectedToy), nullptr);
        EXPECT_EQ(language(room), c.expectedLanguage);
        // A later start keeps the store; the start itself names what it applied.
        EXPECT_EQ(room.engine().prefs().getString("toys"), c.expectedToy);
        EXPECT_EQ(room.engine().prefs().getString("language"), c.expectedLanguage);
    }
}

TEST(MenuStart, EveryLaterStartMergesTheShippedCatalogueIntoTheSave) {
    MenuRoom room;
    room.open();
    DataManager& manager = *room.menu().datamanager;
    // An older save, from before the other toys were shipped.
    for (std::vector<std::string>* list :
         {&manager.data->ThreeName, &manager.data->ThreePrefab_name, &manager.data->ThreeTexture_name}) {
        // The three lists describe the same toys by index, so they are cut to the same length to
        // stay aligned.
        list->resize(1);
    }
    manager.Save();
    room.engine().prefs().setString("zebraosztalyzat", "silver");

    // The second round merges into a save that is already complete. The count has to stay at 12,
    // so a toy that is already there may not be added twice.
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        room.restart();
        DataManager& merged = *room.menu().datamanager;
        EXPECT_EQ(merged.data->ThreePrefab_name.size(), 12u);
        // Index 2 is zebra's place in the shipped catalogue, so the merge restores the order as
        // well as the number.
        EXPECT_EQ(merged.data->ThreePrefab_name[2], "zebra");
        EXPECT_EQ(room.engine().prefs().getString("zebraosztalyzat"), "silver");
    }
}

TEST(MenuStart, TheMenuStartsClosedWithTheCategoryListBuilt) {
    MenuRoom room;
    room.open();
    KnotMenuControl& menu = room.menu();
    EXPECT_FALSE(menu.myCanvas->enabled());
    EXPECT_FALSE(menu.detailsButton->activeSelf());
    EXPECT_FALSE(menu.languagePanel->activeSelf());
    EXPECT_FALSE(menu.backToknotBtn->activeSelf());
    EXPECT_FALSE(room.controller().knotmenuopen);
    EXPECT_EQ(menu._director.get(), room.object("KnotMenu")->getComponent<engine::TimelinePlayer>());
    // Five categories and the review button.
    EXPECT_EQ(room.listNames().size(), 6u);
    // The room gives the menu everything it needs.
    for (const std::string& line : room.errors()) {
        // Other components may log errors in this small room; only lines that name the menu
        // control fail the test.
        EXPECT_EQ(line.find("KnotMenuControl"), std::string::npos) << line;
    }
}

TEST(MenuStart, AStoredToyWithoutAModelFallsBackToTheDefaultToy) {
    MenuRoom room;
    room.open();
    // The catalogue lists toy04, but the fixture has no model for it, so the name is known and yet
    // nothing can be loaded.
    room.engine().prefs().setString("toys", "toy04");
    room.restart();
    EXPECT_EQ(room.menu().oldname, "elephant");
    // The fallback is stored too, replacing the choice that could not be loaded, and the count
    // below shows that a single toy stands in the room.
    EXPECT_EQ(room.engine().prefs().getString("toys"), "elephant");
    EXPECT_EQ(room.toyCount(), 1);
}

}  // namespace
