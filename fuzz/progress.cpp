// The progress file: any text imported into a store and a save that hold progress already. A file
// that is refused changes nothing; one that is taken, taken a second time, changes nothing more.
//
// An input whose first byte is odd is a file's content: it is framed with its own digest (which no
// mutation would hit) and a version of 0, 1 or 2 from that byte, so the merge itself is reached. Any
// other input is the whole file, digest and all.
#include <nlohmann/json.hpp>

#include "FuzzWorld.h"
#include "data/DataManager.h"
#include "data/ProgressFile.h"
#include "data/ToyStatistics.h"
#include "platform/encoding/Sha256.h"
#include "platform/storage/Files.h"
#include "platform/storage/JsonDepth.h"
#include "platform/storage/Preferences.h"

namespace {

constexpr std::string_view kScene = R"({"objects": [{"name": "DataManager", "components": [
    {"type": "DataManager", "fishing_defaultList": "catalogue/FishingKnots.json"}]}]})";

DataManager& addDataManager(FuzzWorld& world, engine::Engine& engine) {
    world.writeAsset("scenes/FuzzProgress.json",
                     {reinterpret_cast<const std::uint8_t*>(kScene.data()), kScene.size()});
    fuzzCheck(engine.loadScene("FuzzProgress"), "the data manager's scene loads");
    DataManager* manager = DataManager::instance(engine);
    fuzzCheck(manager != nullptr, "the data manager is made");
    return *manager;
}

// A player with a little of everything an import merges into.
void play(engine::Engine& engine, DataManager& manager) {
    engine::Preferences& prefs = engine.prefs();
    manager.Load();
    manager.firstSave();
    ToyStatistics::countAttempt(prefs, "elephant");
    ToyStatistics::countFault(prefs, "elephant");
    ToyStatistics::countFinish(prefs, "elephant", 12.5f);
    prefs.setFloat("elephantbestTime", 12.5f);
    prefs.setString("elephantosztalyzat", "silver");
    prefs.setString("elephantkirakva", "kirakva");
    prefs.setString("language", "hu");
    prefs.setInt("skymat", 1);
    fuzzCheck(prefs.flush(), "the store is written");
}

// The file to import: the input as it is, or its content framed as the game frames it.
std::string fileOf(std::string_view input) {
    if (input.empty() || (input.front() & 1) == 0) {
        return std::string(input);
    }
    const int version = (static_cast<unsigned char>(input.front()) >> 1) % 3;
    const std::string_view content = input.substr(1);
    // The digest is taken over the parsed content; content the game refuses before that gets any.
    std::string digest = "none";
    if (engine::jsonTooDeepAt(content) == std::string_view::npos) {
        try {
            digest = engine::sha256Hex(nlohmann::json::parse(content).dump());
        } catch (const nlohmann::json::exception&) {
        }
    }
    return R"({"format":"toyring-progress","version":)" + std::to_string(version) + R"(,"sha256":")" +
           digest + R"(","content":)" + std::string(content) + "}";
}

struct Snapshot {
    nlohmann::json store;
    std::string save;
    bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot(engine::Engine& engine, const std::filesystem::path& data) {
    Snapshot s;
    engine.prefs().toJson(s.store);
    s.save = engine.files().readText(data / DataManager::kSaveFile).value_or("");
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzWorld& world = FuzzWorld::get();
    const auto engine = world.engine();
    DataManager& manager = addDataManager(world, *engine);
    play(*engine, manager);

    const std::string text = fileOf(asText(data, size));
    const Snapshot before = snapshot(*engine, world.data());
    std::string message;
    const ProgressFile::Imported first = ProgressFile::importText(*engine, manager, text, "fuzz", message);
    fuzzCheck(first != ProgressFile::Imported::Unstored, "an import on a working disk is stored or refused");
    if (first == ProgressFile::Imported::Refused) {
        fuzzCheck(snapshot(*engine, world.data()) == before, "a refused file changes nothing");
        return 0;
    }
    const Snapshot once = snapshot(*engine, world.data());
    fuzzCheck(
        ProgressFile::importText(*engine, manager, text, "fuzz", message) == ProgressFile::Imported::Stored,
        "a file taken once is taken again");
    fuzzCheck(snapshot(*engine, world.data()) == once, "the same file taken twice changes nothing more");
    return 0;
}
