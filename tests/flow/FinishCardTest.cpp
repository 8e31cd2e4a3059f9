// The result card of a finished toy in the shipped room: its three buttons, reached by their tags as
// an outside test reaches them, and what each leaves in the room.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "app/Console.h"
#include "app/GameComponents.h"
#include "board/ContainerController.h"
#include "data/PreferenceKeys.h"
#include "platform/core/Object.h"
#include "platform/encoding/Picture.h"
#include "platform/storage/Files.h"
#include "platform/storage/Preferences.h"
#include "scene/PicRenderTexture.h"
#include "scene/ScreenCapture.h"
#include "support/ShippedRoomTest.h"

using engine::Json;

namespace {

class FinishCard : public testing_support::ShippedRoomTest {
  protected:
    FinishCard() : ShippedRoomTest(7) {}
    ContainerController& board() { return *engine_->find<ContainerController>(); }
    std::string toyInRoom() { return engine_->findWithTag("newToy")->name(); }

    // Sends the right pieces one by one, turning the ring a slot at a time, until the toy is done.
    void finishTheToy() {
        const int pieces = static_cast<int>(board().eredetiJatekDarabok.size());
        for (int piece = 0; piece < pieces; ++piece) {
            for (int slots = 0; slots <= 13 && !(board().ellenorzosavAktiv && board().id == board().turn);
                 ++slots) {
                run("drag 30 0 10");
                run("step 2");
            }
            ASSERT_EQ(board().id, piece);
            run("step 1");
            run("call GameController GameController Boxolas");
            run("step 40");
        }
        run("step 60");  // the card has come in
    }
    void press(const std::string& tag) { run("press " + run("find " + tag)["path"].get<std::string>()); }
};

TEST_F(FinishCard, NextToyLoadsTheNextToyOfTheCategory) {
    ASSERT_NO_FATAL_FAILURE(finishTheToy());
    press("NextToyButton");
    run("step 3");
    EXPECT_EQ(toyInRoom(), "snowman");
    EXPECT_EQ(engine_->prefs().getString(PreferenceKeys::kToys), "snowman");
    EXPECT_EQ(board().MentesName, "snowman");
    EXPECT_EQ(board().turn, 0);  // a puzzle to play, not the elephant's finish
}

TEST_F(FinishCard, RetryPlaysTheToyAgainFromItsFirstPiece) {
    ASSERT_NO_FATAL_FAILURE(finishTheToy());
    press("RetryButton");
    run("step 3");
    EXPECT_EQ(toyInRoom(), "elephant");
    EXPECT_EQ(board().turn, 0);
    EXPECT_EQ(engine_->prefs().getString(PreferenceKeys::kirakvaKey("elephant")),
              PreferenceKeys::kNincsKirakva);
}

// Each press makes a picture of its own, written over the last one in the data folder, and leaves no
// capture behind.
TEST_F(FinishCard, EveryPhotoIsAFreshCaptureOfTheRoomSavedAsOnePicture) {
    engine_->files().setAppDataDir(engine_.dataDir() / "app");
    int reads = 0;
    auto& capture = engine_->service<ScreenCapture>();
    capture.setReadBack([&reads] {
        ++reads;
        return std::optional<engine::Picture>(engine::Picture{
            64, 48, std::vector<std::uint8_t>(64 * 48 * 4, static_cast<std::uint8_t>(40 * reads))});
    });
    capture.setCreateImageItem([](const std::string&) { return true; });
    ASSERT_NO_FATAL_FAILURE(finishTheToy());

    const std::filesystem::path file = engine_.dataDir() / "app" / PicRenderTexture::kFile;
    for (int photo = 1; photo <= 2; ++photo) {
        press("PhotoButton");
        run("step 4");
        EXPECT_EQ(reads, photo);
        const auto png = engine::loadPictureFile(file, engine_->log());
        ASSERT_TRUE(png);
        EXPECT_EQ(png->width, PicRenderTexture::kWidth);
        EXPECT_EQ(png->height, PicRenderTexture::kHeight);
        EXPECT_EQ(png->rgba[4 * (png->width / 2)], 40 * photo);  // this press's frame, not the last
    }
    int captures = 0;
    for (const auto& root : engine_->roots()) {
        captures += root->getComponent<PicRenderTexture>() && !root->destroyed() ? 1 : 0;
    }
    EXPECT_EQ(captures, 0);
}

}  // namespace
