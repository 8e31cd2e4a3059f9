// The list pictures the game draws of its toys.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/ToyDigest.h"
#include "app/ToyPicture.h"
#include "platform/core/Log.h"
#include "platform/encoding/Picture.h"
#include "support/TestEngine.h"

namespace {

glm::ivec3 pixel(const engine::Picture& p, int x, int y) {
    const std::size_t at =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x)) * 4;
    return {p.rgba[at], p.rgba[at + 1], p.rgba[at + 2]};
}

class ToyPictureTest : public testing::Test {
  protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        line.assetsDir = TOYRING_SOURCE_ASSETS;
        line.dataDir = (dir / "data").string();
    }

    testing_support::TempDir dir;
    CommandLine line;
};

// The picture shows the assembled toy on a plain background, square at the list's size, with a record
// that names the toy and its digest as the checker computes it.
TEST_F(ToyPictureTest, ThePictureShowsTheToyOnAPlainBackgroundWithItsRecord) {
    const std::filesystem::path file = dir / "car.png";
    ASSERT_EQ(ToyPicture::render(line, "car", file), 0);

    engine::Log log;
    const std::optional<engine::Picture> picture = engine::loadPictureFile(file, log);
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->width, ToyPicture::kSize);
    ASSERT_EQ(picture->height, ToyPicture::kSize);
    // The corners are the background, all alike; the toy covers a good part of the middle.
    const glm::ivec3 background = pixel(*picture, 0, 0);
    for (const auto& [x, y] : {std::pair{255, 0}, {0, 255}, {255, 255}}) {
        EXPECT_EQ(pixel(*picture, x, y), background);
    }
    int toy = 0;
    for (int y = 64; y < 192; ++y) {
        for (int x = 64; x < 192; ++x) {
            toy += pixel(*picture, x, y) != background;
        }
    }
    EXPECT_GT(toy, 128 * 128 / 4);

    std::ifstream in(dir / "car.source.json");
    const nlohmann::json record = nlohmann::json::parse(in);
    EXPECT_EQ(record["model"], "car");
    testing_support::TestEngine engine(TOYRING_SOURCE_ASSETS);
    EXPECT_EQ(record["sha256"], ToyDigest::of(*engine, "car").value_or("none"));
}

TEST_F(ToyPictureTest, AToyThatDoesNotLoadGetsNoPicture) {
    const std::filesystem::path file = dir / "nothing.png";
    EXPECT_EQ(ToyPicture::render(line, "nothing", file), 1);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_FALSE(std::filesystem::exists(dir / "nothing.source.json"));
}

}  // namespace
