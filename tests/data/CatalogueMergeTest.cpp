/*
 * Exercises how the default catalogue gets into the player's record: firstSave seeds an empty
 * record, UpdateKnotsSave merges into a saved one, and Load mends saved lists that do not match.
 * Each test builds a default catalogue and mostly a save with addToys, runs the operation, and
 * compares the record with an expected one built the same way. A further Load then shows that the
 * file and its digest were written too. The tests share the fixture's engine log, so lines must be
 * taken before the step whose messages are counted.
 */
#include <gtest/gtest.h>

#include <functional>

#include "data/CatalogueCategory.h"
#include "data/DataManager.h"
#include "data/SaveFile.h"
#include "platform/encoding/Sha256.h"
#include "platform/storage/Preferences.h"
#include "support/TestEngine.h"

using testing_support::TestEngine;

namespace {

// The values index the result of catalogueCategories, so their order must match its order.
enum Category : std::size_t { kThree, kFive, kSeven, kTen, kThirteen };

// Appends toys to a category; their display and picture names carry the label, so that a test sees
// whose entry (the save's or the default catalogue's) a list holds.
template <class Record>
void addToys(Record& record, Category category, const std::vector<std::string>& models,
             const std::string& label) {
    // Works for FishingKnots and PlayerData alike, because the member pointers are fetched for the
    // record type given. Adding to all three lists at once keeps them parallel.
    const auto lists = catalogueCategories<Record>()[category];
    for (const std::string& model : models) {
        (record.*lists.Name).push_back(label + " " + model);
        (record.*lists.Prefab_name).push_back(model);
        (record.*lists.Texture_name).push_back(label + "/" + model);
    }
}

// Holds an engine with one DataManager and gives the tests a way to set the defaults, start from a
// save and read the save back.
class CatalogueMergeTest : public ::testing::Test {
  protected:
    // engine_ has to be declared before manager_, since members are initialised in declaration
    // order and this uses the engine.
    CatalogueMergeTest() : manager_(engine_->createObject("DataManager").addComponent<DataManager>()) {}

    void useDefaults(const FishingKnots& defaults) {
        // The reference is made from a path and a ready object, so no file is needed; the path
        // still shows up in error messages.
        manager_.fishing_defaultList =
            AssetRef<FishingKnots>("test/Knots.json", std::make_shared<const FishingKnots>(defaults));
    }

    // The record as the save file holds it, loaded as at a start.
    void startWithSave(const PlayerData& saved) {
        *manager_.data = saved;
        // Save writes the file with its digest, so the Load after it accepts the text. The log is
        // then emptied, and a test sees only the lines of the operation it runs.
        manager_.Save();
        manager_.Load();
        engine_->log().take();
    }

    // What the next start finds in the save file.
    PlayerData reloaded() {
        // Replaces the manager's record, so a test compares the record in memory before it calls
        // this.
        manager_.Load();
        const std::vector<engine::LogLine> lines = engine_->log().take();
        // Expects the digest's line to come first, so older lines must have been taken from the
        // log by then. The check for an empty log comes before lines[0] is read.
        EXPECT_TRUE(!lines.empty() && lines[0].text.starts_with("Valid Hash"));
        return *manager_.data;
    }

    TestEngine engine_;
    DataManager& manager_;
};

TEST_F(CatalogueMergeTest, SeedingCopiesTheWholeCatalogueAndSavesIt) {
    FishingKnots defaults;
    addToys(defaults, kThree, {"elephant", "giraffe"}, "default");
    addToys(defaults, kFive, {"fox"}, "default");
    addToys(defaults, kTen, {"ox", "yak", "gnu"}, "default");
    addToys(defaults, kThirteen, {"whale"}, "default");
    useDefaults(defaults);

    // With no save yet, this gives the empty record that seeding starts from; the line it logs is
    // dropped.
    manager_.Load();
    engine_->log().take();
    manager_.firstSave();
    EXPECT_TRUE(engine_->log().take().empty());
    PlayerData expected;
    addToys(expected, kThree, {"elephant", "giraffe"}, "default");
    // Seven is left out of both records, so a category without defaults has to stay empty.
    addToys(expected, kFive, {"fox"}, "default");
    addToys(expected, kTen, {"ox", "yak", "gnu"}, "default");
    addToys(expected, kThirteen, {"whale"}, "default");
    EXPECT_EQ(*manager_.data, expected);
    // The digest covers the plain JSON text, not the scrambled bytes of the file.
    EXPECT_EQ(engine_->prefs().getString("HASH"), engine::sha256Hex(expected.toJsonText()));
    EXPECT_EQ(reloaded(), expected);
}

// The two labels show where each entry came from: for a toy present on both sides, the saved
// display and picture names must win over the default ones.
TEST_F(CatalogueMergeTest, MergeAppendsWhatTheSaveLacksAndKeepsWhatItHas) {
    FishingKnots defaults;
    addToys(defaults, kThree, {"elephant", "giraffe"}, "default");
    addToys(defaults, kFive, {"fox", "owl", "cat", "dog"}, "default");
    addToys(defaults, kSeven, {"ant"}, "default");
    addToys(defaults, kTen, {"ox", "yak"}, "default");
    addToys(defaults, kThirteen, {"whale"}, "default");
    useDefaults(defaults);

    PlayerData saved;
    // Three toys against two defaults: zebra is the one that is dropped.
    addToys(saved, kThree, {"elephant", "giraffe", "zebra"}, "saved");
    addToys(saved, kFive, {"fox", "owl"}, "saved");
    // Also three toys, against one default, but this category keeps its surplus. Ten is missing
    // from the save altogether and must receive the whole default list.
    addToys(saved, kSeven, {"ant", "bee", "cow"}, "saved");
    addToys(saved, kThirteen, {"whale"}, "saved");
    startWithSave(saved);
    manager_.UpdateKnotsSave();
    EXPECT_TRUE(engine_->log().take().empty());

    PlayerData expected;
    addToys(expected, kThree, {"elephant", "giraffe"}, "saved");  // cut to the default's two
    addToys(expected, kFive, {"fox", "owl"}, "saved");
    addToys(expected, kFive, {"cat", "dog"}, "default");        // gained at the end, in order
    addToys(expected, kSeven, {"ant", "bee", "cow"}, "saved");  // never cut beyond three pieces
    addToys(expected, kTen, {"ox", "yak"}, "default");
    addToys(expected, kThirteen, {"whale"}, "saved");  // the saved names stay
    EXPECT_EQ(*manager_.data, expected);
    EXPECT_EQ(reloaded(), expected);
}

TEST_F(CatalogueMergeTest, MergeOfAnUpToDateSaveChangesNothingButStillSaves) {
    FishingKnots defaults;
    addToys(defaults, kThree, {"elephant"}, "same");
    useDefaults(defaults);
    PlayerData saved;
    addToys(saved, kThree, {"elephant"}, "same");
    startWithSave(saved);
    // With the file and the digest gone, finding them again after the merge proves that it saved,
    // even though the record did not change.
    std::filesystem::remove(engine_.dataDir() / "player.txt");
    engine_->prefs().deleteKey("HASH");

    manager_.UpdateKnotsSave();
    EXPECT_EQ(*manager_.data, saved);
    EXPECT_TRUE(std::filesystem::exists(engine_.dataDir() / "player.txt"));
    EXPECT_EQ(reloaded(), saved);
}

TEST_F(CatalogueMergeTest, MergeAfterARefusedLoadCopiesTheWholeCatalogue) {
    FishingKnots defaults;
    addToys(defaults, kThree, {"elephant"}, "default");
    addToys(defaults, kSeven, {"ant", "bee"}, "default");
    useDefaults(defaults);
    PlayerData saved;
    addToys(saved, kThree, {"elephant"}, "saved");
    startWithSave(saved);
    // A digest of some other text makes the next Load refuse the file.
    engine_->prefs().setString("HASH", engine::sha256Hex("not the save"));
    manager_.Load();  // refused: the record is empty

    manager_.UpdateKnotsSave();
    PlayerData expected;
    // The label is default, not saved: after the refusal nothing of the saved elephant may come
    // back through the merge.
    addToys(expected, kThree, {"elephant"}, "default");
    addToys(expected, kSeven, {"ant", "bee"}, "default");
    EXPECT_EQ(*manager_.data, expected);
    // Drops the line of the refused Load, which would otherwise be first in the log when reloaded
    // looks for the valid digest.
    engine_->log().take();
    EXPECT_EQ(reloaded(), expected);  // a new file with a matching digest
}

TEST_F(CatalogueMergeTest, ACategoryWhoseListsAreNotParallelIsLeftAsItIs) {
    FishingKnots defaults;
    addToys(defaults, kThree, {"elephant"}, "default");
    // ThreeName now has two entries and ThreePrefab_name one, so names and models can no longer be
    // paired by position. Five stays parallel and must still be copied.
    defaults.ThreeName.push_back("Stray name");  // two names for one model
    addToys(defaults, kFive, {"fox"}, "default");
    useDefaults(defaults);
    PlayerData saved;
    addToys(saved, kThree, {"elephant", "giraffe", "zebra"}, "saved");

    // Both operations must treat the faulty category alike, so they run through the same checks.
    const std::pair<const char*, std::function<void()>> operations[] = {
        {"seeding", [&] { manager_.firstSave(); }},
        {"merge", [&] { manager_.UpdateKnotsSave(); }},
    };
    for (const auto& [what, operation] : operations) {
        SCOPED_TRACE(what);
        const bool seeding = std::string(what) == "seeding";
        // Seeding starts from an empty record, the merge from three saved toys. Each pass
        // overwrites the file of the one before.
        startWithSave(seeding ? PlayerData() : saved);
        operation();

        PlayerData expected = seeding ? PlayerData() : saved;  // not copied from, nor cut
        addToys(expected, kFive, {"fox"}, "default");
        EXPECT_EQ(*manager_.data, expected);
        const std::vector<engine::LogLine> lines = engine_->log().take();
        // One line for the faulty category and none for Five, although Five was filled.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].level, engine::LogLevel::Error);
        // A position of 0 means that the message begins with the catalogue's path.
        EXPECT_EQ(lines[0].text.find("test/Knots.json: the lists of Three are not parallel"), 0u)
            << lines[0].text;
        EXPECT_EQ(reloaded(), expected);
    }
}

TEST_F(CatalogueMergeTest, ALoadRebuildsACategoryWhoseSavedListsAreNotParallel) {
    FishingKnots defaults;
    addToys(defaults, kThree, {"elephant", "giraffe"}, "default");
    addToys(defaults, kFive, {"fox"}, "default");
    useDefaults(defaults);
    // A complete Five category, shared by the first two cases: its saved names must survive while
    // Three is rebuilt beside it.
    const std::string savedFox =
        R"("FiveName":["saved fox"],"FivePrefab_name":["fox"],"FiveTexture_name":["saved/fox"])";

    // loaded fills in the record expected after the Load, and errors counts the log lines expected
    // after the digest's line.
    struct Case {
        const char* why;
        std::string saveText;  // accepted by its digest
        std::function<void(PlayerData&)> loaded;
        std::size_t errors;
    };
    // In the first case the wrong type and the unequal lists are each reported, hence 2 errors; a
    // missing member is reported only through the unequal lists, hence 1. In the last case Five
    // has 3, 3 and 2 entries: position 0 comes from the default fox, the wolf at 1 is kept, and
    // the bear at 2 is dropped. Three is parallel there, so its saved elephant stays.
    const Case cases[] = {
        {"a member of another type",
         R"({"ThreeName":["saved elephant"],"ThreePrefab_name":5,"ThreeTexture_name":["saved/elephant"],)" +
             savedFox + "}",
         [](PlayerData& r) {
             addToys(r, kThree, {"elephant", "giraffe"}, "default");
             addToys(r, kFive, {"fox"}, "saved");
         },
         2},
        {"a member missing",
         R"({"ThreeName":["saved elephant"],"ThreeTexture_name":["saved/elephant"],)" + savedFox + "}",
         [](PlayerData& r) {
             addToys(r, kThree, {"elephant", "giraffe"}, "default");
             addToys(r, kFive, {"fox"}, "saved");
         },
         1},
        // Past the default's end a toy stays only where all three lists still hold it: the bear has
        // no picture.
        {"saved toys beyond the default",
         R"({"ThreeName":["saved elephant"],"ThreePrefab_name":["elephant"],"ThreeTexture_name":["saved/elephant"],)"
         R"("FiveName":["saved fox","saved wolf","saved bear"],"FivePrefab_name":["fox","wolf","bear"],)"
         R"("FiveTexture_name":["saved/fox","saved/wolf"]})",
         [](PlayerData& r) {
             addToys(r, kThree, {"elephant"}, "saved");
             addToys(r, kFive, {"fox"}, "default");
             addToys(r, kFive, {"wolf"}, "saved");
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A PlayerData cannot hold a missing or mistyped member, so the file and its digest are
        // written directly instead of through Save.
        save_file::write(engine_.dataDir() / "player.txt", save_file::scramble(c.saveText));
        engine_->prefs().setString("HASH", engine::sha256Hex(c.saveText));
        manager_.Load();
        PlayerData expected;
        c.loaded(expected);
        EXPECT_EQ(*manager_.data, expected);
        const std::vector<engine::LogLine> lines = engine_->log().take();
        ASSERT_EQ(lines.size(), 1 + c.errors);
        EXPECT_TRUE(lines[0].text.starts_with("Valid Hash"));
        EXPECT_NE(lines.back().text.find("the lists of "), std::string::npos) << lines.back().text;
        EXPECT_NE(lines.back().text.find("not parallel"), std::string::npos) << lines.back().text;

        // The start's merge then saves the mended record, which the next start loads without a word.
        manager_.UpdateKnotsSave();
        // True only for the last case, where the load left Three with its one saved toy; the merge
        // adds the giraffe as the second. In the other cases the rebuild already brought it in.
        if (expected.ThreePrefab_name.size() < 2) {
            addToys(expected, kThree, {"giraffe"}, "default");
        }
        manager_.Load();
        EXPECT_EQ(*manager_.data, expected);
        // The log was last taken before the merge, so this also shows that the merge reported
        // nothing.
        EXPECT_EQ(engine_->log().take().size(), 1u);  // the digest's line alone
    }
}

TEST_F(CatalogueMergeTest, WithoutADefaultCatalogueNothingIsCopiedButTheSaveIsWritten) {
    manager_.Load();
    engine_->log().take();
    manager_.firstSave();
    const std::vector<engine::LogLine> lines = engine_->log().take();
    // The one line names the unset field. reloaded below accepts only a valid digest, so it would
    // fail if the empty record had not been saved.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].text.find("fishing_defaultList"), std::string::npos);
    EXPECT_EQ(reloaded(), PlayerData());
}

}  // namespace
