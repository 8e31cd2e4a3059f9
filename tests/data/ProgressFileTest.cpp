/*
 * Moves progress between devices through a file and checks what arrives, what is merged and what
 * is refused. Each device has its own data folder, so an export from one and an import into
 * another meet only in the progress file. The merge tests start from a known store and a file
 * built by hand with a matching digest. The refusal tests break one thing at a time and compare
 * the preferences and the save file with their state before the import.
 */
#include "data/ProgressFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <nlohmann/json.hpp>

#include "data/DataManager.h"
#include "platform/encoding/Sha256.h"
#include "platform/storage/Files.h"
#include "platform/storage/Preferences.h"
#include "support/TestEngine.h"

using testing_support::TempDir;
using testing_support::TestEngine;
using Json = nlohmann::json;
using Imported = ProgressFile::Imported;

namespace {

// One device: an engine on its own data folder with its data manager, as --export and --import run.
struct Device {
    TestEngine engine;
    // Declared after the engine because its initializer creates the component in that engine, and
    // members are built in the order of declaration.
    DataManager* manager = &engine->createObject("DataManager").addComponent<DataManager>();

    engine::Preferences& prefs() { return engine->prefs(); }
    // The preferences without the two entries that an import changes for its own bookkeeping: the
    // digest of the save and the list of files already merged. With them in, two devices with
    // equal progress would still compare as different.
    Json progress() {
        Json all;
        prefs().toJson(all);
        all.erase("HASH");
        all.erase("importedProgress");
        return all;
    }
    // The raw bytes, still scrambled, which is enough to tell whether the file was touched. A
    // missing file reads as an empty text.
    std::string saveFile() {
        std::ifstream in(engine.dataDir() / "player.txt", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Loads from the disk first, so a comparison sees what was really saved and not what only
    // stands in memory. The record is returned as a copy.
    PlayerData reloadedRecord() {
        manager->Load();
        return *manager->data;
    }
    bool exportTo(const std::filesystem::path& file) {
        std::string message;
        return ProgressFile::exportTo(*engine, *manager, file, message);
    }
    ProgressFile::Imported importFrom(const std::filesystem::path& file, std::string& message) {
        return ProgressFile::importFrom(*engine, *manager, file, message);
    }
};

void write(const std::filesystem::path& path, const std::string& text) {
    // The stream is a temporary that closes at the end of the statement, so the whole text is in
    // the file before an import opens it.
    std::ofstream(path, std::ios::binary) << text;
}

// A progress file of the content, with the digest it should carry.
std::string fileOf(const Json& content) {
    // The digest covers the compact dump of the content alone, not the format and version around
    // it. nlohmann's json keeps object keys sorted, so the digest does not depend on the order in
    // which a test filled the content.
    return Json{{"format", "toyring-progress"},
                {"version", 1},
                {"sha256", engine::sha256Hex(content.dump())},
                {"content", content}}
        .dump();
}

// All fifteen lists are present, as an import refuses a file without a catalogue. The three lists
// of the first category get the same texts, which keeps them equally long; the other twelve are
// empty.
Json catalogueWith(const std::vector<std::string>& threeModels) {
    Json catalogue = Json::object();
    for (const char* prefix : {"Three", "Five", "Seven", "Ten", "Thirteen"}) {
        for (const char* suffix : {"Name", "Prefab_name", "Texture_name"}) {
            catalogue[std::string(prefix) + suffix] =
                std::string(prefix) == "Three" ? Json(threeModels) : Json::array();
        }
    }
    return catalogue;
}

// Sets preferences of each kind, text, float and int, and three parallel lists of two toys. The
// floats are exact in binary, so they come through JSON unchanged.
void fillProgress(Device& device) {
    engine::Preferences& p = device.prefs();
    p.setString("elephantosztalyzat", "silver");
    p.setFloat("elephantbestTime", 12.5f);
    p.setString("elephantkirakva", "kirakva");
    p.setInt("elephantattempts", 4);
    p.setInt("elephantfinishes", 2);
    p.setInt("elephantfaults", 3);
    p.setString("elephantrecent", "14.25,12.5");
    p.setFloat("Toys3_scrollpos", 0.25f);
    p.setInt("Toys3_scrollmentes", 1);
    p.setString("language", "hu");
    p.setInt("padloColor", 3);
    p.setInt("skymat", 1);
    p.setInt("Backgroundcolor", 2);
    device.manager->data->ThreeName = {"Elephant", "Giraffe"};
    device.manager->data->ThreePrefab_name = {"elephant", "giraffe"};
    device.manager->data->ThreeTexture_name = {"elephant", "giraffe"};
    // Last, because it writes the record as it stands now; lists set afterwards would not be in
    // the save file.
    device.manager->Save();
}

TEST(ProgressFile, AnExportImportedIntoAFreshFolderGivesTheSameRecords) {
    Device from;
    fillProgress(from);
    from.prefs().setString("toys", "giraffe");  // this device's own: not carried
    const TempDir files;
    ASSERT_TRUE(from.exportTo(files / "progress.json"));

    Device to;
    std::string message;
    ASSERT_EQ(to.importFrom(files / "progress.json", message), Imported::Stored) << message;
    Json expected = from.progress();
    expected.erase("toys");
    EXPECT_EQ(to.progress(), expected);
    // The save file is written with its digest, so the next start is a later start that loads it.
    EXPECT_EQ(to.reloadedRecord(), from.reloadedRecord());
    // The line comes from the Load inside reloadedRecord just above, so these two checks must stay
    // in this order.
    EXPECT_TRUE(to.engine->log().take().back().text.starts_with("Valid Hash"));
}

TEST(ProgressFile, AMergeTheStoreCannotWriteIsToldApartFromARefusal) {
    Device from;
    fillProgress(from);
    const TempDir files;
    ASSERT_TRUE(from.exportTo(files / "progress.json"));

    Device to;
    // Only the preferences file fails, with the error of a full disk; other files in the folder
    // can still be written. The fault is set before the import, so the first attempt to write the
    // store meets it.
    to.engine->files().setWriteFault(
        [](const std::filesystem::path& target) { return target.filename() == "prefs.json" ? ENOSPC : 0; });
    std::string message;
    EXPECT_EQ(to.importFrom(files / "progress.json", message), Imported::Unstored);
    EXPECT_NE(message.find("the preferences could not be written"), std::string::npos) << message;
    // The merge stands in the running game, waiting for the store to be written.
    EXPECT_EQ(to.prefs().getString("elephantosztalyzat"), "silver");
    EXPECT_TRUE(to.prefs().dirty());
}

TEST(ProgressFile, AnImportKeepsTheBetterResultsAndAddsCountsOnce) {
    struct Case {
        const char* key;
        Json here;  // null: the key is not in this store
        Json file;
        Json merged;
    };
    // The better medal wins and an unknown one never beats gold. The shorter time wins, but 0 is
    // no time. Having kirakva beats nincskirakva from either side. Counts add up, 3 + 4 = 7.
    // Recent times put the file's before the device's and keep the last five: 1,2 and 3,4,5,6 make
    // six, so the 1 drops out. Settings and scroll positions of this device stay, and the file
    // only fills those it lacks.
    const Case cases[] = {
        {"elephantosztalyzat", "gold", "silver", "gold"},
        {"elephantosztalyzat", "bronze", "silver", "silver"},
        {"elephantosztalyzat", "gold", "platinum", "gold"},
        {"elephantbestTime", 10.0, 12.5, 10.0},
        {"elephantbestTime", 12.5, 10.0, 10.0},
        {"elephantbestTime", nullptr, 10.0, 10.0},
        {"elephantbestTime", 10.0, 0.0, 10.0},
        {"elephantkirakva", "nincskirakva", "kirakva", "kirakva"},
        {"elephantkirakva", "kirakva", "nincskirakva", "kirakva"},
        {"elephantkirakva", nullptr, "nincskirakva", "nincskirakva"},
        {"elephantattempts", 3, 4, 7},
        {"elephantfaults", nullptr, 2, 2},
        {"elephantrecent", "3,4,5,6", "1,2", "2,3,4,5,6"},
        {"language", "hu", "en", "hu"},
        {"language", nullptr, "en", "en"},
        {"Toys5_scrollpos", 0.5, 0.25, 0.5},
        {"skymat", nullptr, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.here.dump() + " + " + c.file.dump());
        Device device;
        const TempDir files;
        // The value goes in through the store's own file, since one table holds texts, floats and
        // ints and each would need another setter.
        if (!c.here.is_null()) {
            write(device.engine.dataDir() / "prefs.json", Json{{c.key, c.here}}.dump());
            ASSERT_TRUE(device.prefs().open(device.engine.dataDir() / "prefs.json"));
        }
        // Nested braces of a text and a value become a JSON object. The catalogue is empty, so the
        // one preference is all that the file brings.
        write(files / "progress.json",
              fileOf({{"prefs", {{c.key, c.file}}}, {"catalogue", catalogueWith({})}}));
        std::string message;
        // Twice: the same file adds its counts only once, and nothing else moves either.
        for (int time = 0; time < 2; ++time) {
            // The second import also reports Stored. If the counts were added again, the attempts
            // would read 11 instead of 7.
            ASSERT_EQ(device.importFrom(files / "progress.json", message), Imported::Stored) << message;
            EXPECT_EQ(device.progress()[c.key], c.merged);
        }
    }
}

TEST(ProgressFile, TheCatalogueGainsTheToysItLacksAndKeepsItsOwn) {
    Device device;
    fillProgress(device);
    const TempDir files;
    // The device has toys at the first two places, so ant and bee are not taken over; cat, at the
    // third, is appended. Names and prefab names must grow together to stay parallel.
    Json catalogue = catalogueWith({"ant", "bee", "cat"});
    write(files / "progress.json", fileOf({{"prefs", Json::object()}, {"catalogue", catalogue}}));
    std::string message;
    ASSERT_EQ(device.importFrom(files / "progress.json", message), Imported::Stored) << message;
    const PlayerData record = device.reloadedRecord();
    EXPECT_EQ(record.ThreePrefab_name, (std::vector<std::string>{"elephant", "giraffe", "cat"}));
    EXPECT_EQ(record.ThreeName, (std::vector<std::string>{"Elephant", "Giraffe", "cat"}));
}

TEST(ProgressFile, AFileThatCannotBeTrustedWholeIsRefusedAndChangesNothing) {
    // The base that each case breaks in one place. Content changed before fileOf gets a matching
    // digest, so the refusal has to come from the content itself.
    const Json good = {{"prefs", {{"elephantattempts", 5}}}, {"catalogue", catalogueWith({"ant"})}};
    Json notParallel = good;
    notParallel["catalogue"]["ThreeName"] = Json::array();
    Json unknownKey = good;
    unknownKey["prefs"]["HASH"] = "0000";
    Json wrongKind = good;
    wrongKind["prefs"]["elephantbestTime"] = "fast";
    Json noCatalogue = good;
    noCatalogue.erase("catalogue");
    Json otherVersion = Json::parse(fileOf(good));
    otherVersion["version"] = 2;
    Json changed = Json::parse(fileOf(good));
    // Changed after the digest was made, so 5 attempts became 50 under the digest of 5.
    changed["content"]["prefs"]["elephantattempts"] = 50;

    const std::pair<const char*, std::string> files[] = {
        {"not JSON", "{\"format\": "},
        {"past the double range", R"({"format":"toyring-progress","version":1e999})"},
        {"another format", R"({"format":"something else","version":1})"},
        {"another version", otherVersion.dump()},
        {"a wrong digest", changed.dump()},
        {"lists not parallel", fileOf(notParallel)},
        {"a key that is no progress", fileOf(unknownKey)},
        {"a value of another kind", fileOf(wrongKind)},
        {"no catalogue", fileOf(noCatalogue)},
    };
    for (const auto& [why, text] : files) {
        SCOPED_TRACE(why);
        Device device;
        fillProgress(device);
        // Clears the unsaved changes left by filling the device, so that a dirty store after the
        // import could only be the import's doing.
        ASSERT_TRUE(device.prefs().flush());
        const Json before = device.progress();
        const std::string saveBefore = device.saveFile();
        const TempDir folder;
        write(folder / "progress.json", text);
        std::string message;
        EXPECT_EQ(device.importFrom(folder / "progress.json", message), Imported::Refused);
        EXPECT_NE(message.find("nothing changed"), std::string::npos) << message;
        EXPECT_EQ(device.progress(), before);
        EXPECT_FALSE(device.prefs().dirty());
        EXPECT_EQ(device.saveFile(), saveBefore);
    }
}

}  // namespace
