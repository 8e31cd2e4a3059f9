/*
 * Checks materials and pictures made in code, copied, loaded from files and given bad input. The
 * tests either build a Material or a Texture directly, or write files into the fixture's asset
 * folder and load them through the engine. Reading a picture's size and decoding its pixels are
 * separate steps, so several tests look at errors() before and after asking for pixels(): a file
 * can load without complaint and still fail later. Sharing is checked by comparing shared
 * pointers, which match for the same object and not for equal contents.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>

#include "RenderFixture.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"
#include "platform/ui/Sprite.h"

using engine::Color;
using engine::Material;
using engine::Texture;

namespace {

// Adds nothing to the shared fixture; the separate type gives these tests a suite name of their
// own.
class MaterialTest : public render_test::RenderFixture {};

std::shared_ptr<Texture> picture(int width, int height) {
    // Four bytes a pixel, so a 2 x 2 picture needs 2 * 2 * 4 = 16 bytes; with another count
    // fromPixels would give null. The product is worked out as int before the cast, which suits
    // the tiny sizes used here.
    return Texture::fromPixels(width, height,
                               std::vector<std::uint8_t>(static_cast<std::size_t>(width * height * 4), 0x80));
}

TEST_F(MaterialTest, PropertiesStartAtTheirDefaultsAndStayApart) {
    Material material("bar");
    // Nothing has been set yet, so these reads give the fallbacks. Reading a property that was
    // never set is allowed and needs no check beforehand.
    EXPECT_EQ(material.color(Material::kBaseColor), Color(1.0f));
    EXPECT_EQ(material.texture(Material::kBaseMap), nullptr);
    EXPECT_EQ(material.textureOffset(Material::kBaseMap), glm::vec2(0.0f));

    const auto arrow = picture(2, 2);
    material.setColor("_BaseColor", Color(1, 0, 0, 0.5f));
    material.setTexture("_BaseMap", arrow);
    material.setTextureOffset("_BaseMap", {0.0f, -0.75f});
    EXPECT_EQ(material.color("_BaseColor"), Color(1, 0, 0, 0.5f));
    // Pointer equality: the material hands back the very picture it was given, not a copy with the
    // same pixels.
    EXPECT_EQ(material.texture("_BaseMap"), arrow);
    EXPECT_EQ(material.textureOffset("_BaseMap"), glm::vec2(0.0f, -0.75f));
    // Each name is a property of its own.
    EXPECT_EQ(material.color("_EmissionColor"), Color(1.0f));
    EXPECT_EQ(material.texture("_DetailMap"), nullptr);
    EXPECT_EQ(material.textureOffset("_DetailMap"), glm::vec2(0.0f));

    // A second set replaces the first and does not add to it: were the two summed, the result
    // would be -2.25 and not -1.5.
    material.setTextureOffset("_BaseMap", {0.0f, -1.5f});
    EXPECT_EQ(material.textureOffset("_BaseMap"), glm::vec2(0.0f, -1.5f));
}

TEST_F(MaterialTest, ACopyChangesApartFromItsOriginal) {
    // The second argument marks the material transparent, which the clone has to carry over along
    // with the name and the properties.
    Material original("piece", true);
    const auto wood = picture(1, 1);
    original.setColor("_BaseColor", Color(0, 1, 0, 1));
    original.setTexture("_BaseMap", wood);
    const auto copy = original.clone();
    EXPECT_TRUE(copy->transparent());
    EXPECT_EQ(copy->name(), "piece");
    EXPECT_EQ(copy->color("_BaseColor"), Color(0, 1, 0, 1));
    // The clone points to the same picture as the original. Only the table of properties is
    // doubled, not the pixels.
    EXPECT_EQ(copy->texture("_BaseMap"), wood);

    copy->setColor("_BaseColor", Color(0, 0, 1, 1));
    copy->setTexture("_BaseMap", nullptr);
    // The original never had an offset, so it must go on giving the zero fallback after the clone
    // gets one.
    copy->setTextureOffset("_BaseMap", {0.5f, 0.5f});
    EXPECT_EQ(original.color("_BaseColor"), Color(0, 1, 0, 1));
    EXPECT_EQ(original.texture("_BaseMap"), wood);
    EXPECT_EQ(original.textureOffset("_BaseMap"), glm::vec2(0.0f));

    // The other direction: a clone that looked values up in its original would pass the checks
    // above and fail here.
    original.setColor("_BaseColor", Color(1, 1, 0, 1));
    EXPECT_EQ(copy->color("_BaseColor"), Color(0, 0, 1, 1));
}

TEST_F(MaterialTest, LoadsAnAuthoredMaterialOnceWithItsPicture) {
    // Two pixels in a row, four bytes each: opaque red, then blue with alpha 128.
    writePicture("textures/arrow.png", 2, 1, {255, 0, 0, 255, 0, 0, 255, 128});
    // A colour may be written as hex digits or as a list of four numbers; both forms appear here.
    // The last hex pair is the alpha: 80 is 128, so it reads as 128/255, about 0.502, and would
    // not equal 0.5.
    assets_.write("materials/arrow.json", R"({"transparent": true,
        "colors": {"_BaseColor": "#FF000080", "_Tint": [0, 0.5, 1, 1]},
        "textures": {"_BaseMap": "textures/arrow.png"},
        "textureOffsets": {"_BaseMap": [0, 0.25]}})");
    const auto material = engine_->loadAsset<Material>("materials/arrow.json");
    ASSERT_NE(material, nullptr) << errors();
    // The name comes from the file: materials/arrow.json without its folder and extension.
    EXPECT_EQ(material->name(), "arrow");
    EXPECT_EQ(material->assetPath(), "materials/arrow.json");
    EXPECT_TRUE(material->transparent());
    EXPECT_EQ(material->color("_BaseColor"), Color(1, 0, 0, 128.0f / 255.0f));
    EXPECT_EQ(material->color("_Tint"), Color(0, 0.5f, 1, 1));
    EXPECT_EQ(material->textureOffset("_BaseMap"), glm::vec2(0.0f, 0.25f));

    const auto arrow = material->texture("_BaseMap");
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->assetPath(), "textures/arrow.png");
    EXPECT_EQ(arrow->width(), 2);
    EXPECT_EQ(arrow->height(), 1);
    EXPECT_EQ(arrow->pixels(), (std::vector<std::uint8_t>{255, 0, 0, 255, 0, 0, 255, 128}));
    // One asset, shared by everything that names it; the picture too.
    EXPECT_EQ(engine_->loadAsset<Material>("materials/arrow.json"), material);
    // Asking for the picture by its own path gives the object that the material already holds, so
    // both ways of loading must go through the same store.
    EXPECT_EQ(engine_->loadAsset<Texture>("textures/arrow.png"), arrow);
}

TEST_F(MaterialTest, AMaterialAndItsPictureAreFreedOnceNothingHoldsThem) {
    writePicture("textures/arrow.png", 1, 1, {255, 0, 0, 255});
    assets_.write("materials/arrow.json",
                  R"({"colors": {"_BaseColor": "#FF0000"}, "textures": {"_BaseMap": "textures/arrow.png"}})");
    auto material = engine_->loadAsset<Material>("materials/arrow.json");
    ASSERT_NE(material, nullptr) << errors();
    // Weak pointers watch the two objects without keeping them alive. The shared pointer that
    // texture() returns in the next statement is a temporary and is gone when that statement ends.
    const std::weak_ptr<Material> weakMaterial = material;
    const std::weak_ptr<Texture> weakPicture = material->texture("_BaseMap");
    // This drops the last holder outside the engine. If the engine's store kept a strong
    // reference, neither object would expire, and the later load would give back the old red
    // material.
    material.reset();
    EXPECT_TRUE(weakMaterial.expired());
    EXPECT_TRUE(weakPicture.expired());

    // Asked for again, it is read anew from its file.
    assets_.write("materials/arrow.json", R"({"colors": {"_BaseColor": "#0000FF"}})");
    material = engine_->loadAsset<Material>("materials/arrow.json");
    ASSERT_NE(material, nullptr) << errors();
    EXPECT_EQ(material->color("_BaseColor"), Color(0, 0, 1, 1));
}

TEST_F(MaterialTest, APictureFromAFileIsDecodedWhenItsPixelsAreAskedForAndAgainAfterARelease) {
    const std::vector<std::uint8_t> dots{255, 0, 0, 255, 0, 0, 255, 128};
    writePicture("textures/dots.png", 2, 1, dots);
    const auto texture = engine_->loadAsset<Texture>("textures/dots.png");
    ASSERT_NE(texture, nullptr) << errors();
    EXPECT_EQ(texture->width(), 2);
    EXPECT_EQ(texture->height(), 1);
    EXPECT_EQ(texture->pixels(), dots);
    // Drops the decoded pixels, so the next pixels() has to decode the file once more. The file
    // must therefore stay readable for as long as the texture is in use.
    texture->releasePixels();
    EXPECT_EQ(texture->pixels(), dots);
    EXPECT_EQ(errors(), "");

    // Made at run time, there is nothing to decode again from: the pixels stay.
    const auto made = Texture::fromPixels(2, 1, dots);
    made->releasePixels();
    EXPECT_EQ(made->pixels(), dots);
}

TEST_F(MaterialTest, APictureBrokenPastItsHeaderLoadsAndReadsAsOpaqueWhiteWithTheErrorLogged) {
    writePicture("textures/cut.png", 3, 2, std::vector<std::uint8_t>(24, 40));
    const auto file = assets_.path() / "textures/cut.png";
    // A PNG ends with a 12-byte IEND chunk, so cutting 20 bytes also takes 8 from the chunk before
    // it. The header at the front, which holds the size, stays whole.
    std::filesystem::resize_file(file, std::filesystem::file_size(file) - 20);  // the end of the pixels gone
    const auto texture = engine_->loadAsset<Texture>("textures/cut.png");
    ASSERT_NE(texture, nullptr) << errors();
    EXPECT_EQ(texture->width(), 3);
    EXPECT_EQ(texture->height(), 2);
    // This has to come before pixels(): it shows that loading alone logs nothing and that the
    // error belongs to the decoding below.
    EXPECT_EQ(errors(), "");
    EXPECT_EQ(texture->pixels(), std::vector<std::uint8_t>(24, 255));
    EXPECT_NE(errors().find("textures/cut.png"), std::string::npos);
}

// Only the header is read at load; a file gone or changed before the first draw reads as white too.
TEST_F(MaterialTest, APictureWhoseFileIsGoneOrResizedBeforeItIsDrawnReadsAsOpaqueWhiteWithTheErrorLogged) {
    // Each row changes the file between load and first use, and names a part of the error
    // expected. The change is a std::function because one of the lambdas captures the fixture to
    // write a new picture.
    const struct {
        const char* what;
        std::function<void(const std::filesystem::path&)> change;
        const char* error;
    } cases[] = {
        {"removed", [](const std::filesystem::path& file) { std::filesystem::remove(file); }, "cannot open"},
        {"resized",
         [this](const std::filesystem::path&) {
             writePicture("textures/late.png", 1, 1, {1, 2, 3, 255});
         },
         "changed size"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Written again for each case, since the case before has removed or replaced the file.
        writePicture("textures/late.png", 2, 1, std::vector<std::uint8_t>(8, 40));
        const auto texture = Texture::load(*engine_, "textures/late.png");
        ASSERT_NE(texture, nullptr) << errors();
        c.change(assets_.path() / "textures/late.png");
        // The white picture keeps the size read at load, 2 * 1 * 4 = 8 bytes, even where the file
        // now holds a single pixel. Callers that already used width() and height() can rely on the
        // pixels fitting them.
        EXPECT_EQ(texture->pixels(), std::vector<std::uint8_t>(8, 255));
        // Taken once into a string because both checks and their messages need the same text.
        const std::string logged = errors();
        EXPECT_NE(logged.find("late.png"), std::string::npos) << logged;
        EXPECT_NE(logged.find(c.error), std::string::npos) << logged;
    }
}

// Loaded when used, a picture reads nothing of its file until its size is asked for: what the file
// holds then is what counts, and one that is no picture by then is one white pixel, logged. A missing
// file is refused at once, as the list that asks shows no picture for it.
TEST_F(MaterialTest, APictureLoadedWhenUsedReadsItsFileWhenItsSizeIsFirstAsked) {
    writePicture("textures/later.png", 2, 1, std::vector<std::uint8_t>(8, 40));
    const auto texture = Texture::loadWhenUsed(*engine_, "textures/later.png");
    ASSERT_NE(texture, nullptr) << errors();
    // Replaced after loadWhenUsed but before the first width(). A texture that had read its header
    // early would still report 2 x 1 below.
    writePicture("textures/later.png", 3, 2, std::vector<std::uint8_t>(24, 90));
    EXPECT_EQ(texture->width(), 3);
    EXPECT_EQ(texture->height(), 2);
    EXPECT_EQ(texture->pixels(), std::vector<std::uint8_t>(24, 90));
    const auto sprite = engine::Sprite::whole(texture, {0.5f, 0.5f}, 100.0f);
    ASSERT_NE(sprite, nullptr);
    // The sprite's rectangle is in pixels, 3 x 2, so building it needs the picture's true size;
    // the uv rectangle is in fractions and covers the whole picture.
    EXPECT_EQ(sprite->rect(), (engine::Rect{{0.0f, 0.0f}, {3.0f, 2.0f}}));
    EXPECT_EQ(sprite->uv(), (engine::Rect{{0.0f, 0.0f}, {1.0f, 1.0f}}));
    EXPECT_EQ(errors(), "");

    // The stream is a temporary and closes at the end of the statement, so the text is in the file
    // before the texture is made.
    std::ofstream(assets_.path() / "textures/notes.png") << "not a picture";
    const auto broken = Texture::loadWhenUsed(*engine_, "textures/notes.png");
    ASSERT_NE(broken, nullptr);
    // Nothing is logged yet because the contents have not been looked at. The call to width()
    // below triggers the read, and one white pixel is 4 bytes of 255.
    EXPECT_EQ(errors(), "");
    EXPECT_EQ(broken->width(), 1);
    EXPECT_EQ(broken->pixels(), std::vector<std::uint8_t>(4, 255));
    EXPECT_NE(errors().find("textures/notes.png"), std::string::npos);

    EXPECT_EQ(Texture::loadWhenUsed(*engine_, "textures/none.png"), nullptr);
    EXPECT_NE(errors().find("none.png"), std::string::npos);
    EXPECT_EQ(Texture::loadWhenUsed(*engine_, "../outside.png"), nullptr);
    EXPECT_NE(errors().find("outside.png"), std::string::npos);
}

TEST_F(MaterialTest, AnEmptyFileIsAPlainOpaqueWhiteMaterial) {
    // An empty JSON object, not a file of no bytes: each section of a material may be left out.
    assets_.write("materials/plain.json", "{}");
    const auto material = engine_->loadAsset<Material>("materials/plain.json");
    ASSERT_NE(material, nullptr);
    EXPECT_FALSE(material->transparent());
    EXPECT_EQ(material->color("_BaseColor"), Color(1.0f));
}

TEST_F(MaterialTest, BadFilesAreRefusedNamingTheFileAndThePlace) {
    assets_.write("textures/broken.png", "not a picture");
    // Each row pairs a file's text with part of the message it must give. Where a property is at
    // fault, the message names the section and the property, as in colors/_BaseColor.
    const std::pair<const char*, const char*> cases[] = {
        {R"([1, 2])", "expected {\"colors\""},
        {R"({"colour": {}})", "unknown key 'colour'"},
        {R"({"transparent": "yes"})", "transparent: expected true or false"},
        {R"({"colors": ["#FFFFFF"]})", "colors: expected {\"PROPERTY\": value, ...}"},
        {R"({"colors": {"_BaseColor": "#GG0000"}})", "colors/_BaseColor: expected a colour"},
        {R"({"colors": {"_BaseColor": [1, 0, 0]}})", "colors/_BaseColor: expected a list of 4 numbers"},
        {R"({"textures": {"_BaseMap": "textures/missing.png"}})", "textures/_BaseMap: cannot load"},
        {R"({"textures": {"_BaseMap": "textures/broken.png"}})", "textures/_BaseMap: cannot load"},
        {R"({"textures": {"_BaseMap": "../outside.png"}})", "textures/_BaseMap: cannot load"},
        {R"({"textures": {"_BaseMap": 3}})", "textures/_BaseMap: expected a text"},
        {R"({"textureOffsets": {"_BaseMap": [0]}})", "textureOffsets/_BaseMap: expected a list of 2 numbers"},
    };
    for (const auto& [text, message] : cases) {
        assets_.write("materials/bad.json", text);
        // The engine keeps parsed files; a fresh one reads each case anew.
        testing_support::TestEngine fresh(assets_.path());
        EXPECT_EQ(fresh->loadAsset<Material>("materials/bad.json"), nullptr) << text;
        std::string last;
        // Keeps the last line only: a failed picture may log a line of its own first, and the
        // material's message is the one under test.
        for (const auto& line : fresh->log().take()) {
            last = line.text;
        }
        // rfind with position 0 can match at the very start only, so this means that the line
        // begins with the file's path.
        EXPECT_EQ(last.rfind("materials/bad.json: ", 0), 0u) << text << "\n  gave: " << last;
        EXPECT_NE(last.find(message), std::string::npos) << text << "\n  gave: " << last;
    }
}

TEST_F(MaterialTest, MissingOrEscapingMaterialPathsGiveNothing) {
    assets_.write("outside.json", "{}");
    // A file that is not there, a path that climbs out of the folder and an absolute path are
    // refused alike, with a null result and a logged line.
    for (const char* path : {"materials/none.json", "../outside.json", "/etc/passwd"}) {
        EXPECT_EQ(engine_->loadAsset<Material>(path), nullptr) << path;
        EXPECT_FALSE(errors().empty()) << path;
    }
}

TEST_F(MaterialTest, TexturesMadeAtRunTimeNeedPixelsForTheirWholeSize) {
    // The byte count must be exactly width * height * 4, so 2 x 3 takes 24 and neither 23 nor 25.
    // Matching is not enough, though: 0 x 3 matches 0 bytes, and -2 * -3 * 4 is 24 again, so the
    // sides must be checked on their own. For 65536 x 65536 a product kept in 32 bits wraps to 0
    // and would seem to match the empty list.
    const struct {
        int width;
        int height;
        std::size_t bytes;
        bool made;
    } cases[] = {
        {2, 3, 24, true},    {2, 3, 23, false},        {2, 3, 25, false}, {0, 3, 0, false},
        {-2, -3, 24, false}, {65536, 65536, 0, false},  // the product of the sides does not fit in 32 bits
    };
    for (const auto& c : cases) {
        const auto texture = Texture::fromPixels(c.width, c.height, std::vector<std::uint8_t>(c.bytes, 7));
        EXPECT_EQ(texture != nullptr, c.made) << c.width << " x " << c.height << ", " << c.bytes << " bytes";
        if (texture) {
            EXPECT_EQ(texture->width(), c.width);
            EXPECT_EQ(texture->height(), c.height);
            EXPECT_EQ(texture->pixels().size(), c.bytes);
            // No file stands behind such a texture, which shows as an empty asset path.
            EXPECT_TRUE(texture->assetPath().empty());
        }
    }
}

}  // namespace
