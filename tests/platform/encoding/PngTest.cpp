#include "platform/encoding/Image.h"
#include "platform/encoding/Png.h"

#include "platform/core/Log.h"
#include "platform/storage/TestFiles.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using test::hasErrorWith;
using test::TempDir;
using test::writeFile;

class PngTest : public ::testing::Test {
protected:
    PngTest() { log.setEcho(false); }

    Log log;
};

// A picture in which every pixel differs from its neighbours, rows top-down.
std::vector<std::uint8_t> pattern(int width, int height, int channels) {
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < channels; ++c) {
                pixels.push_back(static_cast<std::uint8_t>(x * 37 + y * 101 + c * 59));
            }
        }
    }
    return pixels;
}

std::vector<std::uint8_t> withOpaqueAlpha(const std::vector<std::uint8_t>& rgb) {
    std::vector<std::uint8_t> rgba;
    for (std::size_t i = 0; i < rgb.size(); i += 3) {
        rgba.insert(rgba.end(), {rgb[i], rgb[i + 1], rgb[i + 2], 255});
    }
    return rgba;
}

TEST_F(PngTest, AnRgbPictureDecodesToTheSamePixels) {
    const auto rgb = pattern(7, 5, 3);
    const auto png = encodePng(7, 5, PixelFormat::Rgb8, rgb, log);
    ASSERT_TRUE(png.has_value());
    ASSERT_GE(png->size(), 8u);
    EXPECT_EQ(std::vector<std::uint8_t>(png->begin(), png->begin() + 8),
              (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'}));

    const auto image = decodeImage(*png, log, "capture");
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, 7);
    EXPECT_EQ(image->height, 5);
    EXPECT_EQ(image->rgba, withOpaqueAlpha(rgb));
    EXPECT_TRUE(log.take().empty());
}

TEST_F(PngTest, AnRgbaPictureKeepsItsAlpha) {
    const auto rgba = pattern(3, 9, 4);
    const auto png = encodePng(3, 9, PixelFormat::Rgba8, rgba, log);
    ASSERT_TRUE(png.has_value());
    const auto image = decodeImage(*png, log, "capture");
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, 3);
    EXPECT_EQ(image->height, 9);
    EXPECT_EQ(image->rgba, rgba);
}

TEST_F(PngTest, AWrittenPictureLoadsFromItsFile) {
    TempDir dir;
    const auto rgba = pattern(4, 4, 4);
    const auto png = encodePng(4, 4, PixelFormat::Rgba8, rgba, log);
    ASSERT_TRUE(png.has_value());
    writeFile(dir / "SavedScreen.png", std::string(png->begin(), png->end()));
    const auto image = loadImageFile(dir / "SavedScreen.png", log);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->rgba, rgba);
}

TEST_F(PngTest, BytesThatAreNoPictureAreLoggedWithTheirSource) {
    const std::vector<std::uint8_t> bytes = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'};
    EXPECT_EQ(decodeImage(bytes, log, "JatekKepek/elephant"), std::nullopt);
    EXPECT_TRUE(hasErrorWith(log.take(), {"JatekKepek/elephant"}));

    const auto png = encodePng(4, 4, PixelFormat::Rgb8, pattern(4, 4, 3), log);
    ASSERT_TRUE(png.has_value());
    const std::vector<std::uint8_t> truncated(png->begin(), png->begin() + static_cast<long>(png->size() / 2));
    EXPECT_EQ(decodeImage(truncated, log, "truncated.png"), std::nullopt);
    EXPECT_TRUE(hasErrorWith(log.take(), {"truncated.png"}));
}

TEST_F(PngTest, AMissingFileIsLoggedWithItsPath) {
    TempDir dir;
    EXPECT_EQ(loadImageFile(dir / "missing.png", log), std::nullopt);
    EXPECT_TRUE(hasErrorWith(log.take(), {(dir / "missing.png").string(), "No such file"}));
}

TEST_F(PngTest, PixelsThatDoNotMatchTheSizeAreAMistake) {
    const auto pixels = pattern(2, 2, 3);
#ifdef NDEBUG
    EXPECT_EQ(encodePng(3, 2, PixelFormat::Rgb8, pixels, log), std::nullopt);
    EXPECT_TRUE(hasErrorWith(log.take(), {"3x2"}));
#else
    EXPECT_DEATH(encodePng(3, 2, PixelFormat::Rgb8, pixels, log), "pixel count");
#endif
}

}  // namespace
}  // namespace engine
