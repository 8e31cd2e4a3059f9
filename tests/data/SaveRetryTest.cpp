#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>

#include "app/GameComponents.h"
#include "data/DataManager.h"
#include "platform/storage/Files.h"
#include "platform/storage/Preferences.h"
#include "support/TestEngine.h"

using testing_support::TestEngine;

namespace {

bool hasLineWith(const std::vector<engine::LogLine>& lines, std::string_view part) {
    for (const engine::LogLine& line : lines) {
        if (line.text.find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// The room on a disk that is full at the first start and has room again later: the save that could
// not be written is written with the next change of the store, before the store reaches the disk.
class SaveRetryTest : public ::testing::Test {
  protected:
    void startRoom() {
        registerGameComponents(engine_->registry());
        engine_->loadScene("Menu");
        engine_.step(3);
    }

    void fillTheDisk() {
        engine_->files().setWriteFault([](const std::filesystem::path&) { return ENOSPC; });
    }
    void freeTheDisk() { engine_->files().setWriteFault({}); }

    bool saveExists() { return std::filesystem::exists(engine_.dataDir() / "player.txt"); }
    DataManager& manager() { return *DataManager::instance(*engine_); }
    std::size_t shippedThreePieceToys() { return manager().fishing_defaultList->ThreePrefab_name.size(); }

    TestEngine engine_;
};

TEST_F(SaveRetryTest, AResultFlushedAfterAFailedFirstSaveSurvivesTheNextStart) {
    fillTheDisk();
    startRoom();
    ASSERT_FALSE(saveExists());
    EXPECT_TRUE(hasLineWith(engine_->log().take(), "No space left on device"));

    // Without a change nothing is tried again: a full disk costs no write and no log line a frame.
    engine_.step(10);
    EXPECT_TRUE(engine_->log().take().empty());

    // Opening a toy list loads the record, which with no file on the disk is empty; the save that is
    // tried again must still be the seeded one.
    manager().Load();
    freeTheDisk();
    engine_->prefs().setFloat("elephantbestTime", 12.5f);
    engine_->prefs().setString("elephantosztalyzat", "gold");
    engine_.step(1);
    ASSERT_TRUE(saveExists());
    manager().Load();
    EXPECT_EQ(manager().data->ThreePrefab_name.size(), shippedThreePieceToys());

    engine_.restart();
    startRoom();
    EXPECT_EQ(engine_->prefs().getFloat("elephantbestTime"), 12.5f);
    EXPECT_EQ(engine_->prefs().getString("elephantosztalyzat"), "gold");
    EXPECT_TRUE(hasLineWith(engine_->log().take(), "Valid Hash, save accepted"));
    EXPECT_EQ(manager().data->ThreePrefab_name.size(), shippedThreePieceToys());
}

TEST_F(SaveRetryTest, ASaveThatStillFailsIsTriedAgainAtEachChange) {
    fillTheDisk();
    startRoom();
    engine_->log().take();
    for (int change = 0; change < 2; ++change) {
        engine_->prefs().setFloat("Toys3_scrollpos", 0.1f * static_cast<float>(change + 1));
        engine_.step(1);
        EXPECT_TRUE(hasLineWith(engine_->log().take(), (engine_.dataDir() / "player.txt").string()));
        EXPECT_FALSE(saveExists());
    }
    freeTheDisk();
    engine_->prefs().setFloat("Toys3_scrollpos", 0.5f);
    engine_.step(1);
    EXPECT_TRUE(saveExists());
    EXPECT_TRUE(engine_->prefs().hasKey("HASH"));

    // Written once: later changes leave the file alone.
    std::filesystem::remove(engine_.dataDir() / "player.txt");
    engine_->prefs().setFloat("Toys3_scrollpos", 0.75f);
    engine_.step(1);
    EXPECT_FALSE(saveExists());
}

// A run killed while it wrote leaves its temporary file; the next start removes it before reading.
TEST_F(SaveRetryTest, AStartRemovesTheTemporaryFilesAKilledRunLeft) {
    startRoom();
    const std::filesystem::path left =
        engine_.dataDir() / ("prefs.json.tmp-" + std::to_string(::getpid()) + "-7");
    std::ofstream(left) << "{\"half\":";
    engine_.restart();
    EXPECT_FALSE(std::filesystem::exists(left));
    EXPECT_TRUE(hasLineWith(engine_->log().take(), "removed 1 temporary file"));
}

}  // namespace
