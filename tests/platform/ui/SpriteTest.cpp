/*
 * Checks how sprites are made and cut up for drawing: from a picture file, from an area of a
 * texture, and from a JSON sprite file that adds a border. The fixture writes real PNG files into
 * the test's asset folder, and the tests load them through a scene or Sprite::load() and compare
 * rects, texture coordinates and nine-slice pieces. Sprites that cannot be made come back as null,
 * and for files the logged reason is checked too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "UiFixture.h"
#include "platform/encoding/Png.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"

using engine::Rect;
using engine::Sprite;

namespace {

class UiSpriteTest : public ui_test::UiFixture {
  protected:
    // The picture is one flat colour, as the tests look at sizes and areas, never at pixels. A
    // failed ASSERT_TRUE leaves just this helper, not the test that called it.
    void writePicture(const std::string& relative, int width, int height) {
        const std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width * height * 4), 200);
        const auto png = engine::encodePng(width, height, engine::PixelFormat::Rgba8, rgba, engine_->log());
        ASSERT_TRUE(png.has_value());
        const auto path = assets_.path() / relative;
        std::filesystem::create_directories(path.parent_path());
        // The stream is a temporary, so the file is written out and closed at the end of this
        // statement, before a test loads it.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
    }
};

TEST_F(UiSpriteTest, APictureLoadsAsASpriteOfTheWholePicture) {
    writePicture("JatekKepek/duck.png", 40, 20);
    assets_.write("scenes/Menu.json", R"({"objects": [{"name": "Picture", "components": [
        {"type": "UiRect"}, {"type": "Image", "sprite": "JatekKepek/duck.png", "color": "#FF000080"}]}]})");
    ASSERT_TRUE(engine_->loadScene("Menu"));
    // Comes before the lookups below, so a load error is shown as text before the sprite is
    // touched.
    ASSERT_EQ(logged(engine::LogLevel::Error), "");
    const auto& image = *engine_->findByPath("Picture")->getComponent<engine::Image>();
    ASSERT_NE(image.sprite, nullptr);
    EXPECT_EQ(image.sprite->texture()->width(), 40);
    EXPECT_EQ(image.sprite->rect(), (Rect{{0, 0}, {40, 20}}));
    // Texture coordinates run from 0 to 1 over the picture, whatever its size in pixels.
    EXPECT_EQ(image.sprite->uv(), (Rect{{0, 0}, {1, 1}}));
    EXPECT_EQ(image.sprite->pivot(), glm::vec2(0.5f, 0.5f));
    EXPECT_FLOAT_EQ(image.sprite->pixelsPerUnit(), 100.0f);
    EXPECT_EQ(image.sprite->assetPath(), "JatekKepek/duck.png");
    EXPECT_EQ(image.color, engine::Color(1, 0, 0, 0x80 / 255.0f));

    assets_.write("scenes/Broken.json", R"({"objects": [{"name": "Picture", "components": [
        {"type": "Image", "sprite": "JatekKepek/missing.png"}]}]})");
    engine_->loadScene("Broken");
    EXPECT_NE(logged(engine::LogLevel::Error).find("field 'sprite': cannot load 'JatekKepek/missing.png'"),
              std::string::npos);
}

TEST_F(UiSpriteTest, ASpriteIsAnAreaInsideItsPicture) {
    const auto texture = engine::Texture::fromPixels(40, 20, std::vector<std::uint8_t>(40 * 20 * 4, 0));
    ASSERT_NE(texture, nullptr);
    // Rects are a corner and a size, not two corners: 10/40 and 5/20 give the corner (0.25, 0.25),
    // 20/40 and 10/20 the size (0.5, 0.5).
    const auto part = Sprite::create(texture, {{10, 5}, {20, 10}}, {0, 1}, 50.0f);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->uv(), (Rect{{0.25f, 0.25f}, {0.5f, 0.5f}}));
    EXPECT_EQ(part->pivot(), glm::vec2(0, 1));
    EXPECT_EQ(part->assetPath(), "");
    // An area reaching exactly to the right and top edges is still inside.
    EXPECT_NE(Sprite::create(texture, {{0, 0}, {40, 20}}, {0.5f, 0.5f}, 100.0f), nullptr);

    // The areas miss by one pixel: 30 + 11 = 41 of 40 across, 15 + 6 = 21 of 20 up, or a start at
    // -1. NAN needs its own case because every ordered comparison with it is false, so a test such
    // as x < 0 would let it through.
    const struct {
        const char* why;
        std::shared_ptr<engine::Texture> texture;
        Rect rect;
        float pixelsPerUnit;
    } refused[] = {
        {"no picture", nullptr, {{0, 0}, {1, 1}}, 100.0f},
        {"past the right edge", texture, {{30, 0}, {11, 10}}, 100.0f},
        {"past the top", texture, {{0, 15}, {10, 6}}, 100.0f},
        {"below the picture", texture, {{0, -1}, {10, 10}}, 100.0f},
        {"empty", texture, {{0, 0}, {0, 10}}, 100.0f},
        {"not a number", texture, {{NAN, 0}, {10, 10}}, 100.0f},
        {"no pixels per unit", texture, {{0, 0}, {10, 10}}, 0.0f},
        {"negative pixels per unit", texture, {{0, 0}, {10, 10}}, -100.0f},
    };
    for (const auto& r : refused) {
        EXPECT_EQ(Sprite::create(r.texture, r.rect, {0.5f, 0.5f}, r.pixelsPerUnit), nullptr) << r.why;
    }
}

// The corner size comes from a division by 0.32, which has no exact float, so the rects are
// compared within a thousandth of a pixel.
void expectNear(const Rect& shown, const Rect& expected) {
    EXPECT_NEAR(shown.min.x, expected.min.x, 1e-3f);
    EXPECT_NEAR(shown.min.y, expected.min.y, 1e-3f);
    EXPECT_NEAR(shown.size.x, expected.size.x, 1e-3f);
    EXPECT_NEAR(shown.size.y, expected.size.y, 1e-3f);
}

// A sprite file gives a picture a border: drawn in nine slices, its corners keep their size while
// the rect grows, and shrink alike (half-circle ends for a pill) when the rect is too low for two.
TEST_F(UiSpriteTest, ABorderedSpriteKeepsItsCornersAtEverySize) {
    // With 32 on each side the corners take the picture's full height, 32 + 32 = 64, and leave 64
    // of its 128 across for the middle.
    writePicture("textures/pill.png", 128, 64);
    assets_.write("ui/pill.json", R"({"picture": "textures/pill.png", "border": [32, 32, 32, 32],
        "pixelsPerUnit": 0.32})");
    const auto pill = Sprite::load(*engine_, "ui/pill.json");
    ASSERT_NE(pill, nullptr) << logged(engine::LogLevel::Error);
    EXPECT_EQ(pill->border(), glm::vec4(32.0f));
    EXPECT_EQ(pill->assetPath(), "ui/pill.json");

    // 32 picture pixels are 100 units; at 2 screen pixels per unit a corner would be 200 pixels.
    const struct {
        Rect screen;
        // Both directions shrink by the same factor, set by the tighter one. In 600 × 100 two
        // corners of 200 do not fit the height, so they become 100 / 2 = 50, although the width
        // has room; in 120 × 300 the width decides, 120 / 2 = 60.
        float cornerSide;  // every corner slice is this square
    } cases[] = {
        {{{0, 0}, {1000, 600}}, 200.0f},  // room for the whole border
        {{{10, 20}, {600, 100}}, 50.0f},  // too low: half the height, a half-circle at each end
        {{{0, 0}, {120, 300}}, 60.0f},    // too narrow: half the width
    };
    for (const auto& c : cases) {
        // Three columns by three rows give nine pieces when there is room. A rect exactly two
        // corners high loses the middle row and one exactly two corners wide the middle column,
        // which leaves six.
        const std::vector<Sprite::Slice> slices = pill->slices(c.screen, 2.0f);
        // The top row of the picture has no height (32 + 32 of 64), so the middle row falls away
        // only where the rect is no taller than two corners.
        ASSERT_GE(slices.size(), 6u);
        // The areas must add up to the rect's own, so a gap or an overlap would show as a
        // difference.
        float covered = 0.0f;
        for (const Sprite::Slice& slice : slices) {
            covered += slice.screen.size.x * slice.screen.size.y;
        }
        EXPECT_NEAR(covered, c.screen.size.x * c.screen.size.y, 1.0f) << "the slices fill the rect";
        // Slices run from the bottom left to the top right, and this check and the one on the last
        // slice depend on that order.
        const Sprite::Slice& first = slices.front();  // bottom left corner
        expectNear(first.screen, {c.screen.min, glm::vec2(c.cornerSide)});
        // The corner's part of the picture stays 32/128 by 32/64 even when it is drawn smaller: it
        // is scaled down, not cropped.
        EXPECT_EQ(first.uv, (Rect{{0, 0}, {0.25f, 0.5f}}));
        const Sprite::Slice& last = slices.back();  // top right corner
        expectNear(last.screen, {c.screen.max() - glm::vec2(c.cornerSide), glm::vec2(c.cornerSide)});
        EXPECT_EQ(last.uv, (Rect{{0.75f, 0.5f}, {0.25f, 0.5f}}));
    }

    // A plain picture is drawn whole.
    writePicture("textures/plain.png", 16, 16);
    const auto plain = Sprite::load(*engine_, "textures/plain.png");
    ASSERT_NE(plain, nullptr);
    // No border means one slice over the full rect, stretched to 300 × 40 although the picture is
    // square.
    const std::vector<Sprite::Slice> whole = plain->slices({{5, 5}, {300, 40}}, 2.0f);
    ASSERT_EQ(whole.size(), 1u);
    EXPECT_EQ(whole[0].screen, (Rect{{5, 5}, {300, 40}}));
    EXPECT_EQ(whole[0].uv, (Rect{{0, 0}, {1, 1}}));
}

TEST_F(UiSpriteTest, AWrongSpriteFileIsRefusedSayingWhy) {
    writePicture("textures/pill.png", 128, 64);
    // The files are otherwise well formed, so the message can be tied to one fault. In the fifth,
    // 70 + 70 = 140 is more than the picture's width of 128; in the eighth, the sprite file names
    // itself as its picture.
    const struct {
        const char* file;
        const char* says;
    } refused[] = {
        {R"({"picture": "textures/pill.png"})", "gives its 'border'"},
        {R"({"border": [1, 1, 1, 1]})", "names its 'picture'"},
        {R"({"picture": "textures/pill.png", "border": [1, 1, 1]})", "four numbers"},
        {R"({"picture": "textures/pill.png", "border": [-1, 1, 1, 1]})", "at least 0"},
        {R"({"picture": "textures/pill.png", "border": [70, 0, 70, 0]})", "leave the picture's middle"},
        {R"({"picture": "textures/pill.png", "border": [1, 1, 1, 1], "pixelsPerUnit": 0})", "above 0"},
        {R"({"picture": "textures/pill.png", "border": [1, 1, 1, 1], "scale": 2})", "unknown field 'scale'"},
        {R"({"picture": "ui/bad.json", "border": [1, 1, 1, 1]})", "not another sprite"},
        {R"({"picture": "textures/none.png", "border": [1, 1, 1, 1]})", "cannot load its picture"},
    };
    for (const auto& r : refused) {
        assets_.write("ui/bad.json", r.file);
        // The same path is written again for each case, so what was kept for it must go before the
        // next load reads the new text.
        engine_->forgetCachedAssets();
        EXPECT_EQ(Sprite::load(*engine_, "ui/bad.json"), nullptr) << r.file;
        EXPECT_NE(logged(engine::LogLevel::Error).find(r.says), std::string::npos)
            << r.file << " logged " << logged(engine::LogLevel::Error);
    }
}

}  // namespace
