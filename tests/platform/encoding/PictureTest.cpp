#include "platform/encoding/Picture.h"

#include "platform/core/Log.h"
#include "platform/encoding/Png.h"
#include "platform/encoding/TestPictures.h"
#include "platform/storage/TestFiles.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using test::hasErrorWith;
using test::pattern;
using test::TempDir;
using test::writeFile;

class PictureTest : public ::testing::Test {
  protected:
    PictureTest() { log.setEcho(false); }

    Log log;
};

TEST_F(PictureTest, AWrittenPictureLoadsFromItsFile) {
    TempDir dir;
    const auto rgba = pattern(4, 4, 4);
    const auto png = encodePng(4, 4, PixelFormat::Rgba8, rgba, log);
    ASSERT_TRUE(png.has_value());
    writeFile(dir / "SavedScreen.png", std::string(png->begin(), png->end()));
    const auto image = loadPictureFile(dir / "SavedScreen.png", log);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->rgba, rgba);
}

TEST_F(PictureTest, BytesThatAreNoPictureAreLoggedWithTheirSource) {
    const std::vector<std::uint8_t> bytes = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'};
    EXPECT_EQ(decodePicture(bytes, log, "JatekKepek/elephant"), std::nullopt);
    EXPECT_TRUE(hasErrorWith(log.take(), {"JatekKepek/elephant"}));

    const auto png = encodePng(4, 4, PixelFormat::Rgb8, pattern(4, 4, 3), log);
    ASSERT_TRUE(png.has_value());
    const std::vector<std::uint8_t> truncated(png->begin(),
                                              png->begin() + static_cast<long>(png->size() / 2));
    EXPECT_EQ(decodePicture(truncated, log, "truncated.png"), std::nullopt);
    EXPECT_TRUE(hasErrorWith(log.take(), {"truncated.png"}));
}

TEST_F(PictureTest, AMissingFileIsLoggedWithItsPath) {
    TempDir dir;
    EXPECT_EQ(loadPictureFile(dir / "missing.png", log), std::nullopt);
    EXPECT_TRUE(hasErrorWith(log.take(), {(dir / "missing.png").string(), "No such file"}));
}

}  // namespace
}  // namespace engine
