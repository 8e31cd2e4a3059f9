/*
 * Checks sprites made in two ways: from a picture named in a scene file, which gives a sprite of
 * the whole picture, and through Sprite::create, which takes an area of a texture or refuses it
 * with null. The first way needs a real file, so writePicture encodes a PNG into the assets folder
 * before the scene is loaded. The second works on a texture built from pixels in memory.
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
    // All bytes are 200, since the tests look at the picture's size and not at its content. A
    // failed ASSERT leaves this helper but not the test that called it, so the test goes on
    // without the file.
    void writePicture(const std::string& relative, int width, int height) {
        const std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width * height * 4), 200);
        const auto png = engine::encodePng(width, height, engine::PixelFormat::Rgba8, rgba, engine_->log());
        ASSERT_TRUE(png.has_value());
        const auto path = assets_.path() / relative;
        // Opening a stream does not create missing folders, so they are made first.
        std::filesystem::create_directories(path.parent_path());
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before anything loads it.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
    }
};

TEST_F(UiSpriteTest, APictureLoadsAsASpriteOfTheWholePicture) {
    writePicture("JatekKepek/duck.png", 40, 20);
    assets_.write("scenes/Menu.json", R"({"objects": [{"name": "Picture", "components": [
        {"type": "UiRect"}, {"type": "Image", "sprite": "JatekKepek/duck.png", "color": "#FF000080"}]}]})");
    ASSERT_TRUE(engine_->loadScene("Menu"));
    ASSERT_EQ(logged(engine::LogLevel::Error), "");
    const auto& image = *engine_->findByPath("Picture")->getComponent<engine::Image>();
    ASSERT_NE(image.sprite, nullptr);
    EXPECT_EQ(image.sprite->texture()->width(), 40);
    // The area is in pixels as a corner and a size; the uv below is the same area as fractions of
    // the picture.
    EXPECT_EQ(image.sprite->rect(), (Rect{{0, 0}, {40, 20}}));
    EXPECT_EQ(image.sprite->uv(), (Rect{{0, 0}, {1, 1}}));
    // The scene gives neither pivot nor pixels per unit, so these are the defaults for a loaded
    // picture.
    EXPECT_EQ(image.sprite->pivot(), glm::vec2(0.5f, 0.5f));
    EXPECT_FLOAT_EQ(image.sprite->pixelsPerUnit(), 100.0f);
    EXPECT_EQ(image.sprite->assetPath(), "JatekKepek/duck.png");
    EXPECT_EQ(image.color, engine::Color(1, 0, 0, 0x80 / 255.0f));

    // A missing picture is an error that names the field and the path.
    assets_.write("scenes/Broken.json", R"({"objects": [{"name": "Picture", "components": [
        {"type": "Image", "sprite": "JatekKepek/missing.png"}]}]})");
    engine_->loadScene("Broken");
    EXPECT_NE(logged(engine::LogLevel::Error).find("field 'sprite': cannot load 'JatekKepek/missing.png'"),
              std::string::npos);
}

TEST_F(UiSpriteTest, ASpriteIsAnAreaInsideItsPicture) {
    const auto texture = engine::Texture::fromPixels(40, 20, std::vector<std::uint8_t>(40 * 20 * 4, 0));
    ASSERT_NE(texture, nullptr);
    // The uv is the area divided by the picture's size: 10/40 and 5/20 give the corner (0.25,
    // 0.25), 20/40 and 10/20 the size (0.5, 0.5).
    const auto part = Sprite::create(texture, {{10, 5}, {20, 10}}, {0, 1}, 50.0f);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->uv(), (Rect{{0.25f, 0.25f}, {0.5f, 0.5f}}));
    EXPECT_EQ(part->pivot(), glm::vec2(0, 1));
    EXPECT_EQ(part->assetPath(), "");
    // An area may touch the picture's edges; the refused cases below go one pixel past them.
    EXPECT_NE(Sprite::create(texture, {{0, 0}, {40, 20}}, {0.5f, 0.5f}, 100.0f), nullptr);

    // Each case has one thing wrong. On the right 30 + 11 = 41 exceeds the width of 40, and at the
    // top 15 + 6 = 21 exceeds 20. NAN has its own case because comparisons with it are false, so a
    // check that only asks whether a value is too large would let it through.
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

}  // namespace
