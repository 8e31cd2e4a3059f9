/*
 * Checks how DataManager keeps the player's catalogue lists between runs: scrambled text in
 * player.txt, and in the preferences under HASH the SHA-256 of that text before scrambling. The
 * tests put the file and the digest into agreeing, disagreeing or half-written states, call Load,
 * and judge it by the record it leaves, the log lines and what then lies in the data folder. Since
 * the log is compared line by line, it is emptied right before the step under test. SettingsTest
 * runs the same class over settings files of its own, because without a usable save key there is
 * neither saving nor loading. The closing tests cover the single instance each engine has.
 */
#include "data/DataManager.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>

#include "data/CatalogueCategory.h"
#include "data/SaveFile.h"
#include "platform/encoding/Sha256.h"
#include "platform/storage/Preferences.h"
#include "support/TestEngine.h"

using testing_support::TempDir;
using testing_support::TestEngine;

namespace {

// Compared with the whole log line and not searched for in it, so any change to the message's
// wording fails the refusal test.
constexpr const char* kInvalid = "Invalid Hash, data modified";

// A record with every list filled, with texts beyond ASCII and a surrogate pair among them.
PlayerData filledRecord() {
    PlayerData record;
    // The texts aim at the encoders: the quotes and the backslash must be escaped in JSON, and the
    // last one, U+1F418, takes four bytes in UTF-8 but two units in UTF-16. Putting the list's
    // name into the first text makes the lists differ, so a mix-up between two of them shows.
    forEachCatalogueList(record, [](const std::string& name, std::vector<std::string>& list) {
        list = {name + " első", "\"kettő\" \\", "\xF0\x9F\x90\x98"};
    });
    return record;
}

std::vector<std::string> fileNamesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // A directory iterator gives its entries in no particular order; sorting lets callers compare
    // with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

// True when the lines are exactly one line of that level holding the text.
bool isOneLine(const std::vector<engine::LogLine>& lines, engine::LogLevel level, std::string_view text) {
    // The count is part of the check: the right line with a second one beside it fails too.
    return lines.size() == 1 && lines[0].level == level && lines[0].text.find(text) != std::string::npos;
}

class DataManagerTest : public ::testing::Test {
  protected:
    DataManager& addManager() { return engine_->createObject("DataManager").addComponent<DataManager>(); }
    std::filesystem::path savePath() const { return engine_.dataDir() / "player.txt"; }
    // The fallback "none" can't equal a SHA-256 in hex, so a missing digest never passes for a
    // stored one.
    std::string storedDigest() { return engine_->prefs().getString("HASH", "none"); }
    // Taking the lines also empties the log. Tests call this without using the result to drop what
    // their preparation logged, so that the next call returns only the lines of the step under
    // test.
    std::vector<engine::LogLine> logged() { return engine_->log().take(); }

    // A save file of the text, as the game writes it, with or without its digest.
    void writeSave(std::string_view text, bool withDigest) {
        // The scrambled text goes to the file, while the digest below is taken from the plain
        // text. Hashing the scrambled bytes instead would make Load refuse the file.
        save_file::write(savePath(), save_file::scramble(text));
        if (withDigest) {
            engine_->prefs().setString("HASH", engine::sha256Hex(text));
        }
    }

    // Must stay declared before manager_: members are initialised in order of declaration, and
    // manager_'s initialiser already creates an object in this engine.
    TestEngine engine_;
    DataManager* manager_ = &addManager();
};

TEST_F(DataManagerTest, SaveWritesTheScrambledSaveTextWholeAndItsDigest) {
    *manager_->data = filledRecord();
    manager_->Save();
    manager_->data = std::make_shared<PlayerData>();
    manager_->data->FiveName = {"Róka"};
    manager_->Save();  // shorter than the first: nothing of that may be left

    // Worked out from the record as it is now, after both saves, so bytes left over from the
    // longer first text would make the file differ.
    const std::string text = manager_->data->toJsonText();
    EXPECT_EQ(save_file::read(savePath()), save_file::scramble(text));
    EXPECT_EQ(storedDigest(), engine::sha256Hex(text));
    EXPECT_FALSE(engine_->prefs().hasKey("HASH_PENDING"));
    // No temporary file; the store was written before the save, with the digest on its way.
    EXPECT_EQ(fileNamesIn(engine_.dataDir()), (std::vector<std::string>{"player.txt", "prefs.json"}));
    EXPECT_TRUE(logged().empty());
}

TEST_F(DataManagerTest, SaveThenLoadGivesTheSameListsAlsoAfterARestart) {
    const PlayerData saved = filledRecord();
    *manager_->data = saved;
    manager_->Save();
    manager_->Load();
    EXPECT_EQ(*manager_->data, saved);
    // A successful load reports itself at Warning level too, so a warning alone is no sign of
    // trouble in these tests.
    EXPECT_TRUE(isOneLine(logged(), engine::LogLevel::Warning, "Valid Hash"));

    engine_.restart();
    // The restarted engine needs a manager of its own; from here on the test goes through next and
    // leaves manager_ alone.
    DataManager& next = addManager();
    next.Load();
    EXPECT_EQ(*next.data, saved);
    EXPECT_TRUE(isOneLine(logged(), engine::LogLevel::Warning, "Valid Hash"));
}

TEST_F(DataManagerTest, FirstStartLoadsAnEmptyRecordWithTheWarning) {
    // Holds on to the record object itself. Load has to put a new object in its place; clearing
    // this one would empty it under a reader that still uses it.
    const std::shared_ptr<PlayerData> earlier = manager_->data;
    earlier->ThreeName = {"left over"};
    manager_->Load();
    EXPECT_NE(manager_->data, earlier);  // a reader holding the earlier record keeps it whole
    EXPECT_EQ(*manager_->data, PlayerData());
    EXPECT_TRUE(isOneLine(logged(), engine::LogLevel::Warning, "No Hash"));
    EXPECT_FALSE(std::filesystem::exists(savePath()));
}

TEST_F(DataManagerTest, AChangedFileOrDigestIsRefusedAndTheFileSetAside) {
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"one character of the file",
         [&] {
             std::u16string units = engine::utf8ToUtf16(save_file::read(savePath())).value();
             // Flipping the lowest bit keeps the text well-formed: surrogate ranges begin and end
             // on even boundaries, so no unit moves into or out of one, and the conversion back
             // has a value. The file is thus refused for its digest and not for its encoding.
             units[20] = static_cast<char16_t>(units[20] ^ 1);
             save_file::write(savePath(), engine::utf16ToUtf8(units).value());
         }},
        {"the digest", [&] { engine_->prefs().setString("HASH", engine::sha256Hex("another text")); }},
        {"bytes that are not UTF-8", [&] { save_file::write(savePath(), "\xFF\xFE{}"); }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        // Clears the name used in the round before, as each round expects its file under the
        // suffix -1.
        std::filesystem::remove(engine_.dataDir() / "player.txt.corrupt-1");
        *manager_->data = filledRecord();
        // Writes file and digest afresh, which also undoes the previous round's change to either
        // of them.
        manager_->Save();
        change();
        // Read after the change, because the file set aside must hold the damaged bytes exactly as
        // Load found them.
        const std::string fileBefore = save_file::read(savePath());
        const std::string digestBefore = storedDigest();
        logged();

        manager_->Load();
        EXPECT_EQ(*manager_->data, PlayerData());
        const std::vector<engine::LogLine> lines = logged();
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].text, kInvalid);
        EXPECT_EQ(lines[0].level, engine::LogLevel::Error);
        EXPECT_NE(lines[1].text.find("moved it to " + savePath().string() + ".corrupt-1"), std::string::npos)
            << lines[1].text;
        EXPECT_FALSE(std::filesystem::exists(savePath()));
        EXPECT_EQ(save_file::read(engine_.dataDir() / "player.txt.corrupt-1"), fileBefore);
        EXPECT_EQ(storedDigest(), digestBefore);
    }
}

// What stands where the save should be and cannot be read as one: kept aside, never written over,
// and never read from in a way that could hang (a FIFO) or fill the memory (a link to a device).
TEST_F(DataManagerTest, ASaveThatIsNoReadableFileIsSetAside) {
    // An ASSERT inside one of these lambdas leaves only the lambda, not the test. The last entry
    // is one byte over the cap, the smallest size that has to be refused.
    const std::pair<const char*, std::function<void()>> places[] = {
        {"a folder", [&] { std::filesystem::create_directories(savePath() / "inside"); }},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(savePath().c_str(), 0600), 0); }},
        {"a dangling link", [&] { std::filesystem::create_symlink(engine_.dataDir() / "gone", savePath()); }},
        {"a link to a device", [&] { std::filesystem::create_symlink("/dev/zero", savePath()); }},
        {"a file past the cap",
         [&] { save_file::write(savePath(), std::string(DataManager::kMaxSaveBytes + 1, 'x')); }},
    };
    for (const auto& [what, place] : places) {
        SCOPED_TRACE(what);
        // Removing the whole folder gets rid of both the odd entry and the set-aside copy of the
        // last round, so the suffix is -1 again.
        std::filesystem::remove_all(engine_.dataDir());
        std::filesystem::create_directories(engine_.dataDir());
        engine_->prefs().setString("elephantosztalyzat", "gold");
        place();
        logged();
        manager_->Load();
        EXPECT_EQ(*manager_->data, PlayerData());
        EXPECT_TRUE(isOneLine(logged(), engine::LogLevel::Error, savePath().string() + ".corrupt-1"));
        // symlink_status looks at the link itself. A plain exists() follows it and would call a
        // dangling link missing even if it still stood there.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(savePath())));
        // With the obstacle moved away the path is free again, so saving works at once and the
        // result loads as valid.
        EXPECT_TRUE(manager_->Save());
        manager_->Load();
        EXPECT_TRUE(isOneLine(logged(), engine::LogLevel::Warning, "Valid Hash"));
    }
}

TEST_F(DataManagerTest, AMissingSaveBesideProgressIsOneWarningAndNoRefusal) {
    *manager_->data = filledRecord();
    manager_->Save();
    // Only the file goes; the digest in the preferences stays. That leftover is what tells a lost
    // save from a first start, where there is neither.
    std::filesystem::remove(savePath());
    logged();
    manager_->Load();
    EXPECT_EQ(*manager_->data, PlayerData());
    EXPECT_TRUE(isOneLine(logged(), engine::LogLevel::Warning, "no save file at " + savePath().string()));
    EXPECT_TRUE(DataManager::holdsPlayer(engine_->prefs()));
    EXPECT_FALSE(DataManager::isFirstStart(*engine_));
}

// A kill between the two writes of a save leaves the file of either digest: both load.
TEST_F(DataManagerTest, ASaveKilledBetweenItsWritesStillLoads) {
    const PlayerData earlier = filledRecord();
    *manager_->data = earlier;
    manager_->Save();
    PlayerData later = earlier;
    later.ThreeName[0] = "changed";
    const std::string laterText = later.toJsonText();

    // In both rounds HASH holds the earlier digest and HASH_PENDING the later one; only the file
    // differs. Before the rename it matches HASH, and the pending digest stays where it is. After
    // the rename it matches HASH_PENDING, which then becomes HASH and is removed as pending.
    for (const bool renamed : {false, true}) {
        SCOPED_TRACE(renamed ? "killed after the rename" : "killed before the rename");
        engine_->prefs().setString("HASH", engine::sha256Hex(earlier.toJsonText()));
        engine_->prefs().setString("HASH_PENDING", engine::sha256Hex(laterText));
        save_file::write(savePath(), save_file::scramble(renamed ? laterText : earlier.toJsonText()));
        logged();
        manager_->Load();
        EXPECT_EQ(*manager_->data, renamed ? later : earlier);
        EXPECT_TRUE(isOneLine(logged(), engine::LogLevel::Warning, "Valid Hash"));
        // The pending digest that the file matched is the one that stays.
        EXPECT_EQ(storedDigest(), engine::sha256Hex(renamed ? laterText : earlier.toJsonText()));
        EXPECT_EQ(engine_->prefs().hasKey("HASH_PENDING"), !renamed);
    }
}

TEST_F(DataManagerTest, WithoutADigestAnyFileIsApplied) {
    const std::string text = R"({"FiveName":["Róka"],"FivePrefab_name":["fox"],"FiveTexture_name":["fox"]})";
    const std::pair<const char*, std::function<void()>> setups[] = {
        {"no digest stored", [&] { writeSave(text, false); }},
        {"the digest reads NO_HASH_GENERATED",
         [&] {
             writeSave(text, false);
             engine_->prefs().setString("HASH", "NO_HASH_GENERATED");
         }},
        {"a byte-order mark before the file",
         [&] { save_file::write(savePath(), "\xEF\xBB\xBF" + save_file::scramble(text)); }},
    };
    for (const auto& [what, setup] : setups) {
        SCOPED_TRACE(what);
        // Drops any digest of an earlier round; the byte-order mark case stores none itself and
        // relies on this.
        engine_->prefs().deleteAll();
        setup();
        manager_->Load();
        EXPECT_EQ(manager_->data->FiveName, std::vector<std::string>{"Róka"});
        EXPECT_EQ(manager_->data->FivePrefab_name, std::vector<std::string>{"fox"});
        EXPECT_TRUE(isOneLine(logged(), engine::LogLevel::Warning, "No Hash"));
    }
}

TEST_F(DataManagerTest, MissingMembersStayEmptyAndUnknownOnesAreIgnored) {
    // The digest is the right one for this text, so Load gets past the check and the result
    // depends only on how it treats the members.
    writeSave(
        R"({"SevenName":["Hangya"],"Extra":["x"],"SevenPrefab_name":["ant"],"SevenTexture_name":["ant"]})",
        true);
    manager_->Load();
    PlayerData expected;
    expected.SevenName = {"Hangya"};
    expected.SevenPrefab_name = {"ant"};
    expected.SevenTexture_name = {"ant"};
    // Comparing whole records also proves that the unknown "Extra" ended up in none of the lists.
    EXPECT_EQ(*manager_->data, expected);
    EXPECT_TRUE(isOneLine(logged(), engine::LogLevel::Warning, "Valid Hash"));
}

TEST_F(DataManagerTest, AcceptedTextThatIsNoSaveLeavesTheRecordEmptyWithAnError) {
    struct Case {
        std::string file;  // the bytes of the save file
        std::string error;
        std::vector<std::string> FiveName;
        bool setAside;  // nothing of it could be used
    };
    // No digest is stored here, so each text reaches the parser. Damage to the JSON as a whole
    // loses everything: 1e999 is too large for a double, and the good FiveName beside it is lost
    // as well. A list with a wrong element type, as in [1], costs only that list, and the file
    // stays in place. "\xC3" is the first byte of a two-byte UTF-8 character without its second.
    const Case cases[] = {
        {save_file::scramble("{\"ThreeName\":[\"Elephant\"]"), "not JSON", {}, true},
        {save_file::scramble("[\"Elephant\"]"), "not an object", {}, true},
        {save_file::scramble(R"({"FiveName":["Róka"],"ThreeName":[1e999]})"), "not JSON", {}, true},
        {save_file::scramble(
             R"({"ThreeName":[1],"FiveName":["Róka"],"FivePrefab_name":["fox"],"FiveTexture_name":["fox"]})"),
         "\"ThreeName\"",
         {"Róka"},
         false},
        {"\xC3", "does not unscramble", {}, true},
        {save_file::scramble("{\"ThreeName\":" + std::string(100000, '[')), "deeper than 256", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        std::filesystem::remove(engine_.dataDir() / "player.txt.corrupt-1");
        save_file::write(savePath(), c.file);
        manager_->Load();
        EXPECT_TRUE(manager_->data->ThreeName.empty());
        EXPECT_EQ(manager_->data->FiveName, c.FiveName);
        const std::vector<engine::LogLine> lines = logged();
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].level, engine::LogLevel::Warning);
        EXPECT_EQ(lines[1].level, engine::LogLevel::Error);
        EXPECT_NE(lines[1].text.find(savePath().string()), std::string::npos) << lines[1].text;
        EXPECT_NE(lines[1].text.find(c.error), std::string::npos) << lines[1].text;
        EXPECT_EQ(std::filesystem::exists(savePath()), !c.setAside);
        if (c.setAside) {
            EXPECT_EQ(save_file::read(engine_.dataDir() / "player.txt.corrupt-1"), c.file);
        }
    }
}

TEST_F(DataManagerTest, FailedWriteKeepsTheEarlierFileAndItsDigestTogether) {
    const PlayerData earlier = filledRecord();
    *manager_->data = earlier;
    manager_->Save();
    const std::filesystem::path aside = engine_.dataDir() / "aside";
    // The good file is parked under another name so that it can return at the end and be checked
    // against the digest the failed save left.
    std::filesystem::rename(savePath(), aside);
    // A folder in the file's place makes the rename over it fail.
    std::filesystem::create_directories(savePath() / "blocker");
    logged();

    manager_->data->ThreeName = {"changed"};
    manager_->Save();
    // The digest must still be the earlier text's. Had the failed save replaced it, the file put
    // back below would be refused as modified.
    EXPECT_EQ(storedDigest(), engine::sha256Hex(earlier.toJsonText()));
    const std::vector<engine::LogLine> lines = logged();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, engine::LogLevel::Error);
    EXPECT_NE(lines[0].text.find(savePath().string()), std::string::npos);

    std::filesystem::remove_all(savePath());
    std::filesystem::rename(aside, savePath());
    manager_->Load();
    EXPECT_EQ(*manager_->data, earlier);
    EXPECT_TRUE(isOneLine(logged(), engine::LogLevel::Warning, "Valid Hash"));
}

// An engine over assets of the test's own: the given settings file (none for nullopt).
class SettingsTest : public ::testing::Test {
  protected:
    std::unique_ptr<TestEngine> engineWith(const std::optional<std::string>& settings) {
        // The loop below reuses one asset folder, so the nullopt case has to remove a file left by
        // an earlier call.
        std::filesystem::remove(assets_.path() / "settings.json");
        if (settings) {
            save_file::write(assets_.path() / "settings.json", *settings);
        }
        return std::make_unique<TestEngine>(assets_.path());
    }

    TempDir assets_;
};

TEST_F(SettingsTest, TheSaveKeyIsTheSetting) {
    // The expected file is scrambled with 77 explicitly, whereas the other tests use scramble's
    // default key. A manager that ignored the setting would write different bytes.
    auto engine = engineWith(R"({"saveKey": 77, "other": "kept for others"})");
    DataManager& manager = (*engine)->createObject("DataManager").addComponent<DataManager>();
    manager.data->ThreeName = {"Elefánt"};
    manager.data->ThreePrefab_name = {"elephant"};
    manager.data->ThreeTexture_name = {"elephant"};
    manager.Save();
    EXPECT_EQ(save_file::read(engine->dataDir() / "player.txt"),
              save_file::scramble(manager.data->toJsonText(), 77));
    manager.Load();
    EXPECT_EQ(manager.data->ThreeName, std::vector<std::string>{"Elefánt"});
}

TEST_F(SettingsTest, WithoutAUsableSaveKeyNothingIsSavedOrLoaded) {
    // In order: no file, no JSON, an array in place of an object, no such member, a string, a
    // fraction, and 2^32, one more than 32 bits can hold.
    const std::optional<std::string> settings[] = {
        std::nullopt,
        "not json",
        "[933]",
        "{}",
        R"({"saveKey": "933"})",
        R"({"saveKey": 9.5})",
        R"({"saveKey": 4294967296})",
        // Keys that would turn some characters into lone UTF-16 surrogates (0xD800, then 0x400).
        R"({"saveKey": 55296})",
        R"({"saveKey": 1024})",
    };
    for (const std::optional<std::string>& setting : settings) {
        SCOPED_TRACE(setting.value_or("no settings file"));
        auto engine = engineWith(setting);
        DataManager& manager = (*engine)->createObject("DataManager").addComponent<DataManager>();
        // Creating the manager is enough to log the missing key. Taking the lines here also keeps
        // them out of the count after Save and Load.
        std::vector<engine::LogLine> lines = (*engine)->log().take();
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines.back().text.find("no save key"), std::string::npos) << lines.back().text;

        manager.data->ThreeName = {"Elephant"};
        manager.Save();
        EXPECT_FALSE(std::filesystem::exists(engine->dataDir() / "player.txt"));
        EXPECT_FALSE((*engine)->prefs().hasKey("HASH"));

        // A proper save text under the default key, so the empty record below comes from the
        // missing key and not from a bad file.
        const std::string file = save_file::scramble(R"({"ThreeName":["Elephant"]})");
        save_file::write(engine->dataDir() / "player.txt", file);
        manager.Load();
        EXPECT_EQ(*manager.data, PlayerData());
        // Without a key the file can't be judged, so it must stay where it is, byte for byte, and
        // not be set aside as corrupt.
        EXPECT_EQ(save_file::read(engine->dataDir() / "player.txt"), file);
        lines = (*engine)->log().take();
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].level, engine::LogLevel::Error);
        EXPECT_EQ(lines[1].level, engine::LogLevel::Error);
    }
}

TEST_F(DataManagerTest, ASecondDataManagerRemovesItselfAndTheFirstKeepsItsRecord) {
    manager_->data->ThreeName = {"Elephant"};
    DataManager& second = addManager();
    // The second manager is marked destroyed as soon as it is added; the list of roots is checked
    // only after a step.
    EXPECT_TRUE(second.object().destroyed());
    EXPECT_EQ(DataManager::instance(*engine_), manager_);
    EXPECT_TRUE(manager_->object().keptAcrossLoads());
    engine_.step();
    ASSERT_EQ(engine_->roots().size(), 1u);
    EXPECT_EQ(engine_->find<DataManager>(), manager_);
    EXPECT_EQ(manager_->data->ThreeName, std::vector<std::string>{"Elephant"});
}

TEST_F(DataManagerTest, TheInstanceBelongsToOneEngineAndGoesWithItsObject) {
    TestEngine other;
    EXPECT_EQ(DataManager::instance(*other), nullptr);
    DataManager& theirs = other->createObject("DataManager").addComponent<DataManager>();
    EXPECT_EQ(DataManager::instance(*other), &theirs);
    EXPECT_EQ(DataManager::instance(*engine_), manager_);

    engine_->destroy(manager_->object());
    // The instance is gone right after destroy, before any step has run. The manager added below
    // therefore counts as the first one and doesn't remove itself as a duplicate.
    EXPECT_EQ(DataManager::instance(*engine_), nullptr);
    engine_.step();
    DataManager& next = addManager();
    EXPECT_FALSE(next.object().destroyed());
    EXPECT_EQ(DataManager::instance(*engine_), &next);
}

}  // namespace
