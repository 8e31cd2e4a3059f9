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

// Files that once reached a decoder for every format: each is refused from its first bytes, with one
// line naming the file, and none of them allocates what its header claims.
TEST_F(PictureTest, OnlyPngOfAnAllowedSizeIsDecoded) {
    const std::filesystem::path folder = std::filesystem::path(TOYRING_TEST_DATA) / "pictures";
    const struct {
        const char* file;
        const char* reason;
    } cases[] = {
        {"pgm16-named.png", "not a PNG file"},
        {"huffman.jpg", "not a PNG file"},
        {"huge.tga", "not a PNG file"},
        {"zero-height.psd", "not a PNG file"},
        {"huge.png", "20000 x 20000 is more than the 16777216 pixels"},
        {"over-cap.png", "4097 x 4096 is more than"},
        {"zero-height.png", "Invalid IHDR data"},
        {"chunk-past-end.png", "a chunk claims 1073741824 bytes, more than the file holds"},
    };
    for (const auto& c : cases) {
        const std::filesystem::path path = folder / c.file;
        EXPECT_EQ(loadPictureFile(path, log), std::nullopt) << c.file;
        std::vector<LogLine> lines = log.take();
        EXPECT_EQ(lines.size(), 1u) << c.file;
        EXPECT_TRUE(hasErrorWith(lines, {path.string(), c.reason})) << c.file << ": " << lines.front().text;

        // Reading the size alone, as a texture does before it decodes, refuses the same files.
        const std::string bytes = test::readFile(path);
        EXPECT_EQ(pictureSize(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), log, c.file),
                  std::nullopt)
            << c.file;
        lines = log.take();
        EXPECT_EQ(lines.size(), 1u) << c.file;
        EXPECT_TRUE(hasErrorWith(lines, {c.file, c.reason})) << c.file;
    }
}

TEST_F(PictureTest, APictureAtTheCapDecodes) {
    const int width = 4096;
    const int height = 4096;
    const std::vector<std::uint8_t> rgba(std::size_t{width} * height * 4, 200);
    const auto png = encodePng(width, height, PixelFormat::Rgba8, rgba, log);
    ASSERT_TRUE(png.has_value());
    const auto image = decodePicture(*png, log, "cap.png");
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, width);
    EXPECT_EQ(image->height, height);
    EXPECT_EQ(image->rgba, rgba);
    EXPECT_TRUE(log.take().empty());
}

TEST_F(PictureTest, AMissingFileIsLoggedWithItsPath) {
    TempDir dir;
    EXPECT_EQ(loadPictureFile(dir / "missing.png", log), std::nullopt);
    EXPECT_TRUE(hasErrorWith(log.take(), {(dir / "missing.png").string(), "No such file"}));
}

}  // namespace
}  // namespace engine
