/*
 * Checks how the DataManager seeds, saves, refuses and keeps its record, sending text commands to
 * a console and reading JSON replies. The fixture registers the components, loads the scene and
 * empties the log, so a test counts only the lines it causes. Expected values come from the
 * catalogue asset and the save_file helpers, worked out apart from the game's own code.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "app/Console.h"
#include "app/GameComponents.h"
#include "data/DataManager.h"
#include "data/SaveFile.h"
#include "platform/core/SceneLoader.h"
#include "platform/encoding/Sha256.h"
#include "support/TestEngine.h"

using engine::Json;
using testing_support::TestEngine;

namespace {

// The save text of the shipped catalogue: its lists, category by category, in the record's order.
std::string seededText() {
    std::ifstream file(std::filesystem::path(TOYRING_ASSETS) / "catalogue/FishingKnots.json");
    const Json catalogue = Json::parse(file);
    std::string text;
    for (const char* category : {"Three", "Five", "Seven", "Ten", "Thirteen"}) {
        for (const char* list : {"Name", "Prefab_name", "Texture_name"}) {
            const std::string key = std::string(category) + list;
            // Joined by hand because the scrambled file and the hash are compared byte for byte,
            // so the order of the lists matters. The first key opens the object and later ones
            // follow a comma: {"ThreeName":[...],"ThreePrefab_name":[...] and so on.
            text += (text.empty() ? "{\"" : ",\"") + key + "\":" + catalogue.at(key).dump();
        }
    }
    return text + "}";
}

// The room scene with the game's components, driven through the console as a test script would.
class RoomConsoleTest : public ::testing::Test {
  protected:
    RoomConsoleTest() : console_(*engine_, {}) {
        registerGameComponents(engine_->registry());
        engine_->loadScene("Menu");
        engine_->log().take();  // what the rest of the room has to say is not these tests' business
    }

    Json run(const std::string& line) { return Json::parse(console_.execute(line)); }

    // Reading the log also empties it, so a second call returns only what was logged since the
    // first.
    std::vector<Json> logLines() {
        const Json reply = run("log");
        return reply["log"].get<std::vector<Json>>();
    }

    std::filesystem::path savePath() const { return engine_.dataDir() / "player.txt"; }

    // Must stay above console_: members are built in declaration order, and console_ is
    // constructed from the engine.
    TestEngine engine_;
    Console console_;
};

TEST_F(RoomConsoleTest, SeedingWritesTheScrambledCatalogueAndAChangedFileIsRefused) {
    const Json ok = {{"ok", true}};
    EXPECT_EQ(run("call DataManager DataManager Load"), ok);
    EXPECT_EQ(run("call DataManager DataManager firstSave"), ok);
    std::vector<Json> lines = logLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["level"], "warning");

    const std::string file = save_file::read(savePath());
    const std::string seeded = seededText();
    ASSERT_NE(seeded.find("\"ThreeName\":[\"Elephant\""), std::string::npos);
    EXPECT_EQ(save_file::scramble(file), seeded);
    // The hash covers the plain text, not the scrambled bytes on the disk.
    EXPECT_EQ(run("prefs")["prefs"]["HASH"], engine::sha256Hex(seeded));
    EXPECT_EQ(run("get DataManager DataManager data")["data"], Json::parse(seeded));
    EXPECT_EQ(run("get DataManager DataManager fishing_defaultList"),
              Json({{"fishing_defaultList", "catalogue/FishingKnots.json"}}));

    std::string changed = save_file::scramble(file);
    // "Elephant" becomes "Wlephant": still valid JSON of the same length, so only the stored hash
    // can tell the file was changed.
    changed[changed.find("Elephant")] = 'W';
    save_file::write(savePath(), save_file::scramble(changed));
    EXPECT_EQ(run("call DataManager DataManager Load"), ok);
    lines = logLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], Json({{"level", "error"}, {"text", "Invalid Hash, data modified"}}));
    EXPECT_NE(lines[1]["text"].get<std::string>().find("player.txt.corrupt-1"), std::string::npos);
    // After the refusal the record is empty; neither the changed lists nor the seeded ones stay in
    // memory.
    EXPECT_EQ(run("get DataManager DataManager data")["data"], Json::parse(save_file::kEmptyRecordText));
}

TEST_F(RoomConsoleTest, LoadingTheRoomAgainKeepsTheFirstDataManagerAndItsRecord) {
    DataManager* first = DataManager::instance(*engine_);
    ASSERT_NE(first, nullptr);
    run("call DataManager DataManager Load");
    run("call DataManager DataManager firstSave");
    // Holding a share keeps the first record alive, so a new one could not take its address and
    // pass the pointer comparison below.
    const std::shared_ptr<PlayerData> record = first->data;

    ASSERT_TRUE(engine_->loadScene("Menu"));
    EXPECT_EQ(DataManager::instance(*engine_), first);
    EXPECT_EQ(first->data, record);
    run("step 1");
    int managers = 0;
    for (const auto& root : engine_->roots()) {
        // The comparison adds 1 or 0 for each root; children are not searched.
        managers += root->getComponent<DataManager>() != nullptr;
    }
    EXPECT_EQ(managers, 1);
    EXPECT_EQ(run("get DataManager DataManager data")["data"], Json::parse(seededText()));
}

TEST_F(RoomConsoleTest, TheRecordCannotBeSetFromAScene) {
    const Json scene = Json::parse(R"({"objects": [{"name": "Other", "components": [
        {"type": "DataManager", "data": {"ThreeName": ["Hacked"]}}]}]})");
    // One computed field is enough to refuse the whole scene, not just that field.
    EXPECT_FALSE(engine::SceneLoader(*engine_).stage(scene, "scenes/Other.json").has_value());
    const std::vector<Json> lines = logLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0]["text"].get<std::string>().find("field 'data' is computed and cannot be set"),
              std::string::npos);
}

}  // namespace
