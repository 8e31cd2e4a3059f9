/*
 * Checks that progress can travel between data folders in a file: an export writes the preference
 * store and the toy catalogue, and an import merges them into what the receiving device already
 * has. Most tests build a Device, fill its store and record, get a file from exportTo or make one
 * by hand with fileOf, import it, and then compare the store, the save file or the message.
 * Importing the same file again must change nothing, and a refused file must leave the device's
 * files as they were. Every Device has an engine of its own, so two of them in one test stand for
 * two separate installations.
 */
#include "data/ProgressFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "data/DataManager.h"
#include "data/ToyStatistics.h"
#include "platform/encoding/Sha256.h"
#include "platform/storage/Files.h"
#include "platform/storage/Preferences.h"
#include "support/TestEngine.h"

using testing_support::TempDir;
using testing_support::TestEngine;
using Json = nlohmann::json;
using Imported = ProgressFile::Imported;

namespace {

// Binary mode keeps line ends as stored, so two results can be compared byte for byte. A file that
// cannot be opened gives an empty string, not a test failure.
std::string bytesOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary that closes at the end of the statement, so the text is in the file by
// the time the caller goes on. An existing file is replaced.
void write(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// One device: an engine on its own data folder with its data manager, as --export and --import run.
struct Device {
    // The engine has to be declared before manager, because members are initialised in the order
    // of declaration and manager's initialiser creates its object in this engine. The pointer does
    // not own the component, and the tests make no use of it after they restart the engine.
    TestEngine engine;
    DataManager* manager = &engine->createObject("DataManager").addComponent<DataManager>();

    engine::Preferences& prefs() { return engine->prefs(); }
    // The store without what belongs to this device alone.
    Json progress() {
        // Two devices differ in these two keys even when their progress is the same, so they are
        // dropped before stores are compared. The key "toys" stays in, and a test that sets it has
        // to erase it from the expected values itself.
        Json all;
        prefs().toJson(all);
        for (const char* own : {"HASH", "deviceId"}) {
            all.erase(own);
        }
        return all;
    }
    std::string saveFile() { return bytesOf(engine.dataDir() / "player.txt"); }
    PlayerData reloadedRecord() {
        // Loading first makes the result what the save file holds, not what an import left in
        // memory. The record is returned by value, so a later load does not alter it.
        manager->Load();
        return *manager->data;
    }
    bool exportTo(const std::filesystem::path& file) {
        // An ASSERT macro needs a function that returns void, so this one expects, shows the
        // message on failure and returns the result; callers that go on to read the file wrap the
        // call in ASSERT_TRUE.
        std::string message;
        const bool written = ProgressFile::exportTo(*engine, *manager, file, message);
        EXPECT_TRUE(written) << message;
        return written;
    }
    ProgressFile::Imported importFrom(const std::filesystem::path& file, std::string& message) {
        return ProgressFile::importFrom(*engine, *manager, file, message);
    }
    // For imports that must succeed: anything but Stored fails the test and shows the message.
    // Tests of refusals and write faults call the overload above and judge the result themselves.
    void importFrom(const std::filesystem::path& file) {
        std::string message;
        EXPECT_EQ(importFrom(file, message), Imported::Stored) << message;
    }
    // Attempts played here: each finished, the first one with a fault.
    void play(const std::string& toy, int attempts) {
        // play(toy, 3) adds 3 attempts, 3 finishes and 1 fault, with times of 10, 11 and 12
        // seconds. play(toy, 1) adds one of each and gives the time 10 every time, so finishes
        // from separate calls cannot be told apart by their times.
        for (int i = 0; i < attempts; ++i) {
            ToyStatistics::countAttempt(prefs(), toy);
            if (i == 0) {
                ToyStatistics::countFault(prefs(), toy);
            }
            ToyStatistics::countFinish(prefs(), toy, 10.0f + static_cast<float>(i));
        }
    }
};

// A progress file of the content, with the digest it should carry.
std::string fileOf(const Json& content, int version = ProgressFile::kVersion) {
    // The digest is taken over the compact dump of the content alone. Json keeps object keys
    // sorted, so equal content dumps to equal text in whatever order it was built. The version is
    // written as given, which lets the refusal test make files of versions 0 and 3 whose digests
    // are right.
    return Json{{"format", "toyring-progress"},
                {"version", version},
                {"sha256", engine::sha256Hex(content.dump())},
                {"content", content}}
        .dump();
}

// Builds all fifteen lists. The three of the "Three" group get the same texts and the other twelve
// are empty, so the lists of a group have equal lengths, as an import demands. For {"cat"}, the
// toy's name, prefab name and texture name are all "cat".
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

void fillProgress(Device& device) {
    // The values agree with one another: two finishes, two recent times, and a best time of 12.5
    // that is the smaller of them. The counts are set without a device, as in a store from before
    // counts were kept per device. Save() writes the record; tests that compare the bytes of
    // prefs.json flush the store themselves first.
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
    device.manager->Save();
}

TEST(ProgressFile, AnExportImportedIntoAFreshFolderGivesTheSameRecords) {
    Device from;
    fillProgress(from);
    from.prefs().setString("toys", "giraffe");  // this device's own: not carried
    const TempDir files;
    ASSERT_TRUE(from.exportTo(files / "progress.json"));
    // The number is written out instead of kVersion, so raising the version fails here and has to
    // be a deliberate step.
    EXPECT_EQ(Json::parse(bytesOf(files / "progress.json"))["version"], 2);

    Device to;
    to.importFrom(files / "progress.json");
    // Read after the export, which has by then added the counts by device to its own store. A copy
    // taken earlier would lack "elephantcounts", and the comparison would fail.
    Json expected = from.progress();
    expected.erase("toys");
    EXPECT_EQ(to.progress(), expected);
    // The counts are the exporting device's, under its id, which the export stored first.
    const std::string id = from.prefs().getString("deviceId");
    // The entry reads id, attempts, finishes, faults: the 4, 2 and 3 set by fillProgress.
    EXPECT_EQ(to.prefs().getString("elephantcounts"), id + ":4:2:3");
    EXPECT_EQ(Json::parse(bytesOf(from.engine.dataDir() / "prefs.json"))["deviceId"], id);
    // The importing device needs an id of its own: with a shared one, the counts of two devices
    // would fall under the same entry and could no longer be told apart.
    EXPECT_NE(to.prefs().getString("deviceId"), id);
    // The save file is written with its digest, so the next start is a later start that loads it.
    EXPECT_EQ(to.reloadedRecord(), from.reloadedRecord());
    // This line is logged by the load inside reloadedRecord, so the check has to follow that call
    // directly.
    EXPECT_TRUE(to.engine->log().take().back().text.starts_with("Valid Hash"));
}

TEST(ProgressFile, AnImportWhoseSaveOrStoreCannotBeWrittenSaysSo) {
    for (const char* failing : {"prefs.json", "player.txt"}) {
        SCOPED_TRACE(failing);
        Device from;
        fillProgress(from);
        const TempDir files;
        ASSERT_TRUE(from.exportTo(files / "progress.json"));

        Device to;
        // The fault is set on the receiving device alone and names one file: ENOSPC makes that
        // write fail as on a full disk, and 0 lets the others through.
        to.engine->files().setWriteFault([failing](const std::filesystem::path& target) {
            return target.filename() == failing ? ENOSPC : 0;
        });
        std::string message;
        EXPECT_EQ(to.importFrom(files / "progress.json", message), Imported::Unstored);
        EXPECT_NE(message.find("could not be written"), std::string::npos) << message;
        // Holds in both rounds: when prefs.json is the file that fails, the save must not be
        // written either, so the disk does not get a new catalogue without the results that came
        // with it.
        EXPECT_FALSE(std::filesystem::exists(to.engine.dataDir() / "player.txt"));
        // The merge stands in the running game, waiting for the disk.
        EXPECT_EQ(to.prefs().getString("elephantosztalyzat"), "silver");
    }
}

TEST(ProgressFile, AnImportKeepsTheBetterResultsAndTakesAFileOnce) {
    struct Case {
        const char* key;
        Json here;  // null: the key is not in this store
        Json file;
        Json merged;
    };
    // The better grade wins, and the unknown "platinum" does not beat gold. The lower best time
    // wins, but a 0 in the file does not replace 10. "kirakva" wins over "nincskirakva" from
    // either side. Counts add up, 3 and 4 making 7. Language, scroll position and looks keep the
    // value of this device and take the file's where nothing is stored.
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
        // Counts without devices (a file of version 1, or a store from before) are one device's each.
        {"elephantattempts", 3, 4, 7},
        {"elephantfaults", nullptr, 2, 2},
        {"language", "hu", "en", "hu"},
        {"language", nullptr, "en", "en"},
        {"Toys5_scrollpos", 0.5, 0.25, 0.5},
        {"skymat", nullptr, 1, 1},
    };
    for (const int version : {1, 2}) {
        for (const Case& c : cases) {
            SCOPED_TRACE("version " + std::to_string(version) + ": " + c.key + " " + c.here.dump() + " + " +
                         c.file.dump());
            Device device;
            const TempDir files;
            // Writing the store as a file and opening it lets one path set up texts, whole numbers
            // and fractions alike, without choosing a setter for each kind.
            if (!c.here.is_null()) {
                write(device.engine.dataDir() / "prefs.json", Json{{c.key, c.here}}.dump());
                ASSERT_TRUE(device.prefs().open(device.engine.dataDir() / "prefs.json"));
            }
            write(files / "progress.json",
                  fileOf({{"prefs", {{c.key, c.file}}}, {"catalogue", catalogueWith({})}}, version));
            // Twice: the same file adds its counts only once, and nothing else moves either.
            for (int time = 0; time < 2; ++time) {
                device.importFrom(files / "progress.json");
                // A key missing from the store reads as null here, which equals none of the merged
                // values, so a lost key fails as well.
                EXPECT_EQ(device.progress()[c.key], c.merged);
            }
        }
    }
}

TEST(ProgressFile, RecentTimesMergeEachFinishOnce) {
    Device device;
    // The file's times go in front of the device's own, giving 1,2,3,4,5,6, and the newest five
    // stay, so 1 drops out. The second import must not put 1 or 2 in again.
    device.prefs().setString("elephantrecent", "3,4,5,6");
    const TempDir files;
    write(files / "progress.json",
          fileOf({{"prefs", {{"elephantrecent", "1,2"}}}, {"catalogue", catalogueWith({})}}, 1));
    device.importFrom(files / "progress.json");
    device.importFrom(files / "progress.json");
    EXPECT_EQ(ToyStatistics::parseRecent(device.prefs().getString("elephantrecent")),
              (std::vector<float>{2.0f, 3.0f, 4.0f, 5.0f, 6.0f}));
}

// Counts must equal the attempts really played, whatever way the files travel.
TEST(ProgressFile, RoundTripsCountEveryAttemptOnce) {
    // Devices are numbered 0 to 2 for A to C. Each move starts from the device the last one
    // reached, so the final receiver has seen all the attempts.
    struct Trip {
        const char* name;
        std::vector<std::pair<int, int>> moves;  // from device, to device, in order
    };
    std::vector<std::pair<int, int>> tenTimes;
    for (int i = 0; i < 10; ++i) {
        tenTimes.insert(tenTimes.end(), {{0, 1}, {1, 0}});
    }
    const Trip trips[] = {
        {"A to B to A", {{0, 1}, {1, 0}}},
        {"A to B to C to A", {{0, 1}, {1, 2}, {2, 0}}},
        {"A and B ten times", tenTimes},
    };
    for (const Trip& trip : trips) {
        SCOPED_TRACE(trip.name);
        Device devices[3];
        const TempDir files;
        // A store from before counts were kept per device, with one attempt played since.
        devices[0].prefs().setInt("elephantattempts", 2);
        devices[0].prefs().setInt("elephantfinishes", 2);
        devices[0].play("elephant", 1);
        // Two attempts from the old store and one just played. "A to B to A" adds one after each
        // of its two moves, which makes 5 attempts, 5 finishes and 3 faults on A; ten times there
        // and back makes 23 attempts and 21 faults.
        int played = 3;
        int finished = 3;
        int step = 0;
        for (const auto& [from, to] : trip.moves) {
            const std::filesystem::path file = files / ("trip" + std::to_string(step++) + ".json");
            ASSERT_TRUE(devices[from].exportTo(file));
            devices[to].importFrom(file);
            devices[to].play("elephant", 1);
            ++played;
            ++finished;
        }
        const int last = trip.moves.back().second;
        const ToyStatistics stats = ToyStatistics::read(devices[last].prefs(), "elephant");
        EXPECT_EQ(stats.attempts, played);
        EXPECT_EQ(stats.finishes, finished);
        EXPECT_EQ(stats.faults, played - 2);  // every attempt counted here had one
        // Each finish of the chart is a different one.
        EXPECT_EQ(ToyStatistics::parseFinishes(devices[last].prefs().getString("elephantrecent")).size(),
                  std::min<std::size_t>(ToyStatistics::kRecentTimes, played - 2));
    }
}

TEST(ProgressFile, TheCatalogueGainsTheToysItLacksAndKeepsItsOwn) {
    Device device;
    fillProgress(device);
    const TempDir files;
    // "ant" and "bee" stand at the places the device's own two toys hold and are not taken; "cat",
    // one place past them, is appended. Its three lists must grow together, or a name would no
    // longer line up with its prefab and texture.
    Json catalogue = catalogueWith({"ant", "bee", "cat"});
    write(files / "progress.json", fileOf({{"prefs", Json::object()}, {"catalogue", catalogue}}));
    device.importFrom(files / "progress.json");
    const PlayerData record = device.reloadedRecord();
    EXPECT_EQ(record.ThreePrefab_name, (std::vector<std::string>{"elephant", "giraffe", "cat"}));
    EXPECT_EQ(record.ThreeName, (std::vector<std::string>{"Elephant", "Giraffe", "cat"}));
}

// Every refusal: one line that says why, and the store and the save byte for byte as they were.
TEST(ProgressFile, AFileThatCannotBeTrustedWholeIsRefusedAndChangesNothing) {
    // A file that would be accepted. The cases below are built from it with one thing broken, so
    // that a refusal can be traced to that one thing.
    const Json good = {{"prefs", {{"elephantattempts", 5}}}, {"catalogue", catalogueWith({"ant"})}};
    // Goes through fileOf again, so the digest fits the changed value and the refusal has to come
    // from the value itself.
    const auto with = [&](const char* key, const Json& value) {
        Json changed = good;
        changed["prefs"][key] = value;
        return fileOf(changed);
    };
    Json notParallel = good;
    notParallel["catalogue"]["ThreeName"] = Json::array();
    Json noCatalogue = good;
    noCatalogue.erase("catalogue");
    Json changed = Json::parse(fileOf(good));
    // Changed after the digest was made: the file says 50 while its digest still belongs to the
    // content with 5.
    changed["content"]["prefs"]["elephantattempts"] = 50;
    Json deep = good;
    deep["prefs"]["language"] = "x";
    std::string deepText = fileOf(deep);
    // The nesting is spliced into the finished text in place of the three characters "x" with its
    // quotes, which avoids building and dumping a Json that deep. The digest no longer fits
    // either, but the message must name the depth.
    deepText.replace(deepText.find("\"x\""), 3, std::string(100000, '[') + std::string(100000, ']'));

    using Place = std::function<void(const std::filesystem::path&)>;
    // A Place puts something at the path, since a FIFO, a link or a folder cannot be made by
    // writing text. The text is captured by value, so it lives as long as the case does.
    const auto text = [](std::string t) -> Place { return [t](const auto& path) { write(path, t); }; };
    // The last field is a part of the message, so a file refused for the wrong reason fails too.
    // The file past 1 MiB is valid JSON, as leading spaces are allowed, and its size alone rules
    // it out. Reading the FIFO would wait for a writer and /dev/zero has no end, so both have to
    // be turned away before any reading.
    const std::tuple<const char*, Place, const char*> cases[] = {
        {"not JSON", text("{\"format\": "), "not JSON"},
        {"past the double range", text(R"({"format":"toyring-progress","version":1e999})"), "not JSON"},
        {"another format", text(R"({"format":"something else","version":1})"), "not a toyring progress file"},
        {"a newer version", text(fileOf(good, 3)), "version 3, newer than this game's 2"},
        {"version 0", text(fileOf(good, 0)), "version is not a whole number"},
        {"a wrong digest", text(changed.dump()), "digest does not match"},
        {"lists not parallel", text(fileOf(notParallel)), "not parallel"},
        {"a key that is no progress", text(with("HASH", "0000")), "\"HASH\" is no progress"},
        {"a value of another kind", text(with("elephantbestTime", "fast")), "not of its kind"},
        {"a negative count", text(with("elephantfaults", -1)), "below zero"},
        {"a count past 32 bits", text(with("elephantattempts", 18446744073709551615ull)), "not of its kind"},
        {"counts by device not of their form", text(with("elephantcounts", "a:1:-1:0")), "counts by device"},
        {"no catalogue", text(fileOf(noCatalogue)), "no \"catalogue\""},
        {"nested past the cap", text(deepText), "deeper than 256"},
        {"larger than 1 MiB", text(std::string(ProgressFile::kMaxBytes + 1, ' ') + fileOf(good)),
         "larger than"},
        {"a FIFO", [](const auto& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
         "not a regular file"},
        {"a link to /dev/zero", [](const auto& path) { std::filesystem::create_symlink("/dev/zero", path); },
         "not a regular file"},
        {"a folder", [](const auto& path) { std::filesystem::create_directory(path); }, "folder"},
        {"no file", [](const auto&) {}, "no file"},
    };
    for (const auto& [why, place, reason] : cases) {
        SCOPED_TRACE(why);
        Device device;
        fillProgress(device);
        // Without the flush, restart() below would write the values set by fillProgress, and
        // prefs.json would differ from the bytes kept here although the import had changed
        // nothing.
        ASSERT_TRUE(device.prefs().flush());
        const std::string storeBefore = bytesOf(device.engine.dataDir() / "prefs.json");
        const std::string saveBefore = device.saveFile();
        const TempDir folder;
        place(folder / "progress.json");
        std::string message;
        EXPECT_EQ(device.importFrom(folder / "progress.json", message), Imported::Refused);
        EXPECT_NE(message.find(reason), std::string::npos) << message;
        EXPECT_NE(message.find("nothing changed"), std::string::npos) << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
        EXPECT_FALSE(device.prefs().dirty());
        device.engine.restart();  // flushes whatever the store holds
        EXPECT_EQ(bytesOf(device.engine.dataDir() / "prefs.json"), storeBefore);
        EXPECT_EQ(device.saveFile(), saveBefore);
    }
}

TEST(ProgressFile, AnExportNeverReplacesTheDataFoldersOwnFiles) {
    Device device;
    fillProgress(device);
    ASSERT_TRUE(device.prefs().flush());
    const std::filesystem::path data = device.engine.dataDir();
    // "sub" has to exist for the path sub/../player.txt to lead anywhere. That target is the save
    // file under another spelling, so comparing path texts would not catch it.
    std::filesystem::create_directory(data / "sub");
    std::filesystem::create_symlink(data / "prefs.json", data / "sub" / "link.json");
    const std::string storeBefore = bytesOf(data / "prefs.json");
    const std::string saveBefore = device.saveFile();
    for (const std::filesystem::path& target :
         {data / "prefs.json", data / "player.txt", data / "sub" / ".." / "player.txt",
          data / "player.txt.corrupt-1"}) {
        SCOPED_TRACE(target.string());
        std::string message;
        // The name player.txt.corrupt-1 is refused although no such file exists at this point, so
        // the check goes by name as well as by what is on disk.
        EXPECT_FALSE(ProgressFile::exportTo(*device.engine, *device.manager, target, message));
        EXPECT_NE(message.find("one of the game's own files"), std::string::npos) << message;
        EXPECT_EQ(bytesOf(data / "prefs.json"), storeBefore);
        EXPECT_EQ(device.saveFile(), saveBefore);
    }
    // A file of another name in the data folder is the menu's own export, and is written.
    EXPECT_TRUE(device.exportTo(data / "toyring-progress.json"));
}

TEST(ProgressFile, AnExportRemovesTheTemporaryFilesAKilledExportLeft) {
    Device device;
    fillProgress(device);
    const TempDir files;
    // A process id that no process has: pid_max is at most 2^22 on Linux.
    const std::filesystem::path left = files / "progress.json.tmp-99999999-0";
    // Has the same ending but belongs to another file name. The clean-up is limited to leftovers
    // of the file being exported, so a player's file beside it must survive.
    const std::filesystem::path other = files / "notes.txt.tmp-99999999-0";
    write(left, "{\"half\":");
    write(other, "the player's own");
    ASSERT_TRUE(device.exportTo(files / "progress.json"));
    EXPECT_FALSE(std::filesystem::exists(left));
    EXPECT_TRUE(std::filesystem::exists(other));
}

}  // namespace
