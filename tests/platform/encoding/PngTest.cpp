/*
 * Encodes raw pixels with encodePng and reads them back with decodePicture, which hands out RGBA
 * for either input format. Equal pixels after the round trip show that both sides agree on size,
 * row order and channels. A buffer that does not match the stated size is refused.
 */
#include "platform/encoding/Png.h"

#include "platform/core/Log.h"
#include "platform/encoding/Picture.h"
#include "platform/encoding/TestPictures.h"
#include "platform/storage/TestFiles.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using test::hasErrorWith;
using test::pattern;
using test::withOpaqueAlpha;

class PngTest : public ::testing::Test {
  protected:
    PngTest() { log.setEcho(false); }

    Log log;
};

TEST_F(PngTest, AnRgbPictureDecodesToTheSamePixels) {
    // A row takes 7 x 3 = 21 bytes, not a multiple of four, so rows padded to four bytes would
    // shift the pixels and fail the comparison.
    const auto rgb = pattern(7, 5, 3);
    const auto png = encodePng(7, 5, PixelFormat::Rgb8, rgb, log);
    ASSERT_TRUE(png.has_value());
    ASSERT_GE(png->size(), 8u);
    // The fixed signature with which a PNG file begins.
    EXPECT_EQ(std::vector<std::uint8_t>(png->begin(), png->begin() + 8),
              (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'}));

    const auto image = decodePicture(*png, log, "capture");
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, 7);
    EXPECT_EQ(image->height, 5);
    // The source has no alpha, so the expected pixels get an opaque one added.
    EXPECT_EQ(image->rgba, withOpaqueAlpha(rgb));
    EXPECT_TRUE(log.take().empty());
}

TEST_F(PngTest, AnRgbaPictureKeepsItsAlpha) {
    const auto rgba = pattern(3, 9, 4);
    const auto png = encodePng(3, 9, PixelFormat::Rgba8, rgba, log);
    ASSERT_TRUE(png.has_value());
    const auto image = decodePicture(*png, log, "capture");
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, 3);
    EXPECT_EQ(image->height, 9);
    EXPECT_EQ(image->rgba, rgba);
}

TEST_F(PngTest, PixelsThatDoNotMatchTheSizeAreAMistake) {
    // These are 2 x 2 x 3 = 12 bytes, while a 3 x 2 picture needs 18. With NDEBUG the call returns
    // nothing and logs the size; without it the process stops, hence the death test.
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
