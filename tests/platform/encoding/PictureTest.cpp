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
    // The last argument is the number of bytes per pixel and has to agree with the format passed
    // to encodePng: 4 for Rgba8, 3 for Rgb8.
    const auto rgba = pattern(4, 4, 4);
    const auto png = encodePng(4, 4, PixelFormat::Rgba8, rgba, log);
    ASSERT_TRUE(png.has_value());
    // The string is built from iterators, so zero bytes within the PNG do not end it early.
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
    // Half of the file still begins with a valid PNG signature, so it gets past the check that
    // stops the bytes above.
    const std::vector<std::uint8_t> truncated(png->begin(),
                                              png->begin() + static_cast<long>(png->size() / 2));
    EXPECT_EQ(decodePicture(truncated, log, "truncated.png"), std::nullopt);
    EXPECT_TRUE(hasErrorWith(log.take(), {"truncated.png"}));
}

// Files that once reached a decoder for every format: each is refused from its first bytes, with one
// line naming the file, and none of them allocates what its header claims.
TEST_F(PictureTest, OnlyPngOfAnAllowedSizeIsDecoded) {
    const std::filesystem::path folder = std::filesystem::path(TOYRING_TEST_DATA) / "pictures";
    // The limit of 16777216 pixels is 4096 x 4096, so 4097 x 4096 is over it by a single column.
    // The two reasons differ where a full load looks further: in "chunk-past-end.png" it reports
    // the chunk that is too long, while the header alone shows nothing but the size.
    const struct {
        const char* file;
        const char* reason;
        const char* headerReason;  // what reading the header alone says
    } cases[] = {
        {"pgm16-named.png", "not a PNG file", "not a PNG file"},
        {"huffman.jpg", "not a PNG file", "not a PNG file"},
        {"huge.tga", "not a PNG file", "not a PNG file"},
        {"zero-height.psd", "not a PNG file", "not a PNG file"},
        {"huge.png", "20000 x 20000 is more than the 16777216 pixels", "20000 x 20000 is more than"},
        {"over-cap.png", "4097 x 4096 is more than", "4097 x 4096 is more than"},
        {"zero-height.png", "Invalid IHDR data", "has no pixels"},
        {"chunk-past-end.png", "a chunk claims 1073741824 bytes, more than the file holds",
         "20000 x 20000 is more than"},
    };
    for (const auto& c : cases) {
        const std::filesystem::path path = folder / c.file;
        EXPECT_EQ(loadPictureFile(path, log), std::nullopt) << c.file;
        std::vector<LogLine> lines = log.take();
        // One line per refusal; a second one would mean that the work went on after the first
        // error.
        EXPECT_EQ(lines.size(), 1u) << c.file;
        EXPECT_TRUE(hasErrorWith(lines, {path.string(), c.reason})) << c.file << ": " << lines.front().text;

        // Reading the header alone, as a texture does before it decodes, refuses them from their size.
        const std::string bytes = test::readFile(path).substr(0, kPngHeaderBytes);
        const auto size = pngHeaderSize(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), log, c.file);
        // Possible because the first take() emptied the log, so these lines come from the header
        // read alone.
        lines = log.take();
        EXPECT_EQ(size, std::nullopt) << c.file;
        EXPECT_EQ(lines.size(), 1u) << c.file;
        EXPECT_TRUE(hasErrorWith(lines, {c.file, c.headerReason})) << c.file;
    }
}

// The header of a written picture gives its size; one cut short of its header, or whose first chunk
// is not the header, is refused.
TEST_F(PictureTest, TheHeaderAloneGivesTheSize) {
    const auto png = encodePng(5, 3, PixelFormat::Rgba8, pattern(5, 3, 4), log);
    ASSERT_TRUE(png.has_value());
    const std::vector<std::uint8_t> start(png->begin(), png->begin() + kPngHeaderBytes);
    EXPECT_EQ(pngHeaderSize(start, log, "five.png"), glm::ivec2(5, 3));
    EXPECT_TRUE(log.take().empty());

    std::vector<std::uint8_t> notHeader = start;
    // The type follows the 8 bytes of the signature and the 4 bytes of the chunk's length, so it
    // begins at index 12.
    notHeader[12] = 'X';  // the first chunk's type
    // One byte short is enough for a refusal: the header is not read in part.
    const std::vector<std::uint8_t> cut(start.begin(), start.end() - 1);
    for (const auto& bytes : {cut, notHeader}) {
        EXPECT_EQ(pngHeaderSize(bytes, log, "five.png"), std::nullopt);
        EXPECT_TRUE(hasErrorWith(log.take(), {"five.png", "no picture header"}));
    }
}

TEST_F(PictureTest, APictureAtTheCapDecodes) {
    const int width = 4096;
    const int height = 4096;
    // Exactly the 16777216 pixels of the limit, which is still allowed. At 4 bytes each that makes
    // 67108864 bytes, and the product is computed as std::size_t.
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
    // The message must hold both the path and the system's reason, not just say that loading
    // failed.
    EXPECT_TRUE(hasErrorWith(log.take(), {(dir / "missing.png").string(), "No such file"}));
}

// What a window drawn over a smaller scene's layer shows: the scene stretched to the window's size,
// each way on its own, and the window's colours (already multiplied by their alpha) covering it as far
// as their alpha goes.
TEST_F(PictureTest, AWindowOverASmallerSceneShowsBothAsTheScreenWould) {
    const Picture scene{2, 1, {255, 0, 0, 255, 0, 0, 255, 255}};  // red, blue
    const Picture window{
        4, 2, {0, 0, 0, 0, 0, 0, 0, 0, 128, 128, 128, 128, 0, 255, 0, 255,  // clear, clear, half white, green
               0, 0, 0, 0, 0, 0, 0, 0, 0,   0,   0,   0,   0, 0,   0, 0}};
    const Picture shown = composedOver(scene, window);
    ASSERT_EQ(shown.width, 4);
    ASSERT_EQ(shown.height, 2);
    const auto pixel = [&shown](int x, int y) {
        const std::size_t i = (static_cast<std::size_t>(y) * 4 + x) * 4;
        return glm::ivec4(shown.rgba[i], shown.rgba[i + 1], shown.rgba[i + 2], shown.rgba[i + 3]);
    };
    const auto near = [](glm::ivec4 a, glm::ivec4 b) {
        return glm::all(glm::lessThanEqual(glm::abs(a - b), glm::ivec4(2)));
    };
    // The scene's two pixels spread over four: red at the left edge, a quarter of the way to blue
    // next, then three quarters, blue at the right edge; both rows alike.
    const glm::ivec4 between(191, 0, 64, 255);
    for (int y = 0; y < 2; ++y) {
        EXPECT_TRUE(near(pixel(0, y), {255, 0, 0, 255})) << y;
        EXPECT_TRUE(near(pixel(1, y), between)) << y;
    }
    EXPECT_TRUE(near(pixel(2, 1), {64, 0, 191, 255}));
    EXPECT_TRUE(near(pixel(3, 1), {0, 0, 255, 255}));
    // Half white over the scene's three quarters blue: half of each. Opaque green hides the scene.
    EXPECT_TRUE(near(pixel(2, 0), {128 + 32, 128, 128 + 96, 255}));
    EXPECT_TRUE(near(pixel(3, 0), {0, 255, 0, 255}));
}

TEST_F(PictureTest, AWindowOverASceneStretchesItDownTheRows) {
    const Picture scene{1, 2, {0, 0, 0, 255, 255, 255, 255, 255}};  // black above white
    const Picture window{1, 4, std::vector<std::uint8_t>(16, 0)};
    const Picture shown = composedOver(scene, window);
    ASSERT_EQ(shown.rgba.size(), 16u);
    EXPECT_EQ(shown.rgba[0], 0);
    EXPECT_NEAR(shown.rgba[4], 64, 2);
    EXPECT_NEAR(shown.rgba[8], 191, 2);
    EXPECT_EQ(shown.rgba[12], 255);
}

}  // namespace
}  // namespace engine
