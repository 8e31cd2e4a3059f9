#include <gtest/gtest.h>

#include <functional>

#include "data/CatalogueCategory.h"
#include "data/DataManager.h"
#include "platform/encoding/Sha256.h"
#include "platform/storage/Preferences.h"
#include "support/TestEngine.h"

using testing_support::TestEngine;

namespace {

enum Category : std::size_t { kThree, kFive, kSeven, kTen, kThirteen };

// Appends toys to a category; their display and picture names carry the label, so that a test sees
// whose entry (the save's or the default catalogue's) a list holds.
template <class Record>
void addToys(Record& record, Category category, const std::vector<std::string>& models,
             const std::string& label) {
    const auto lists = catalogueCategories<Record>()[category];
    for (const std::string& model : models) {
        (record.*lists.Name).push_back(label + " " + model);
        (record.*lists.Prefab_name).push_back(model);
        (record.*lists.Texture_name).push_back(label + "/" + model);
    }
}

class CatalogueMergeTest : public ::testing::Test {
  protected:
    CatalogueMergeTest() : manager_(engine_->createObject("DataManager").addComponent<DataManager>()) {}

    void useDefaults(const FishingKnots& defaults) {
        manager_.fishing_defaultList =
            AssetRef<FishingKnots>("test/Knots.json", std::make_shared<const FishingKnots>(defaults));
    }

    // The record as the save file holds it, loaded as at a start.
    void startWithSave(const PlayerData& saved) {
        *manager_.data = saved;
        manager_.Save();
        manager_.Load();
        engine_->log().take();
    }

    // What the next start finds in the save file.
    PlayerData reloaded() {
        manager_.Load();
        const std::vector<engine::LogLine> lines = engine_->log().take();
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

    manager_.Load();
    engine_->log().take();
    manager_.firstSave();
    EXPECT_TRUE(engine_->log().take().empty());
    PlayerData expected;
    addToys(expected, kThree, {"elephant", "giraffe"}, "default");
    addToys(expected, kFive, {"fox"}, "default");
    addToys(expected, kTen, {"ox", "yak", "gnu"}, "default");
    addToys(expected, kThirteen, {"whale"}, "default");
    EXPECT_EQ(*manager_.data, expected);
    EXPECT_EQ(engine_->prefs().getString("HASH"), engine::sha256Hex(expected.toJsonText()));
    EXPECT_EQ(reloaded(), expected);
}

TEST_F(CatalogueMergeTest, MergeAppendsWhatTheSaveLacksAndKeepsWhatItHas) {
    FishingKnots defaults;
    addToys(defaults, kThree, {"elephant", "giraffe"}, "default");
    addToys(defaults, kFive, {"fox", "owl", "cat", "dog"}, "default");
    addToys(defaults, kSeven, {"ant"}, "default");
    addToys(defaults, kTen, {"ox", "yak"}, "default");
    addToys(defaults, kThirteen, {"whale"}, "default");
    useDefaults(defaults);

    PlayerData saved;
    addToys(saved, kThree, {"elephant", "giraffe", "zebra"}, "saved");
    addToys(saved, kFive, {"fox", "owl"}, "saved");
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
    engine_->prefs().setString("HASH", engine::sha256Hex("not the save"));
    manager_.Load();  // refused: the record is empty

    manager_.UpdateKnotsSave();
    PlayerData expected;
    addToys(expected, kThree, {"elephant"}, "default");
    addToys(expected, kSeven, {"ant", "bee"}, "default");
    EXPECT_EQ(*manager_.data, expected);
    engine_->log().take();
    EXPECT_EQ(reloaded(), expected);  // a new file with a matching digest
}

TEST_F(CatalogueMergeTest, ACategoryWhoseListsAreNotParallelIsLeftAsItIs) {
    FishingKnots defaults;
    addToys(defaults, kThree, {"elephant"}, "default");
    defaults.ThreeName.push_back("Stray name");  // two names for one model
    addToys(defaults, kFive, {"fox"}, "default");
    useDefaults(defaults);
    PlayerData saved;
    addToys(saved, kThree, {"elephant", "giraffe", "zebra"}, "saved");

    const std::pair<const char*, std::function<void()>> operations[] = {
        {"seeding", [&] { manager_.firstSave(); }},
        {"merge", [&] { manager_.UpdateKnotsSave(); }},
    };
    for (const auto& [what, operation] : operations) {
        SCOPED_TRACE(what);
        const bool seeding = std::string(what) == "seeding";
        startWithSave(seeding ? PlayerData() : saved);
        operation();

        PlayerData expected = seeding ? PlayerData() : saved;  // not copied from, nor cut
        addToys(expected, kFive, {"fox"}, "default");
        EXPECT_EQ(*manager_.data, expected);
        const std::vector<engine::LogLine> lines = engine_->log().take();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].level, engine::LogLevel::Error);
        EXPECT_EQ(lines[0].text.find("test/Knots.json: the lists of Three are not parallel"), 0u)
            << lines[0].text;
        EXPECT_EQ(reloaded(), expected);
    }
}

TEST_F(CatalogueMergeTest, WithoutADefaultCatalogueNothingIsCopiedButTheSaveIsWritten) {
    manager_.Load();
    engine_->log().take();
    manager_.firstSave();
    const std::vector<engine::LogLine> lines = engine_->log().take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].text.find("fishing_defaultList"), std::string::npos);
    EXPECT_EQ(reloaded(), PlayerData());
}

}  // namespace
