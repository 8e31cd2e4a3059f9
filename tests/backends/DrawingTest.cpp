#include <gtest/gtest.h>

#include "ScopedEnv.h"
#include "WindowFixture.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioSource.h"
#include "platform/backends/FrameRenderer.h"
#include "platform/backends/GlProgram.h"
#include "platform/backends/QuadBatch.h"
#include "platform/core/Object.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/storage/Files.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Label3D.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiScene.h"
#include "scene/PicRenderTexture.h"
#include "scene/ScreenCapture.h"

namespace {

using engine::Color;
using engine::Material;
using engine::Object;

// Small scenes built here: a camera at the origin looking along +z at flat boxes, with no light, so
// that surfaces show their plain colours and each pixel can be worked out by hand.
class DrawingTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        Object& camera = game().createObject("Camera");
        camera.addComponent<engine::Camera>().backgroundColor = {0, 0, 0, 1};
    }

    std::shared_ptr<Material> panel(const char* name, float z, Color color, bool transparent = false) {
        Object& o = game().createObject(name);
        o.transform().setPosition({0.0f, 0.0f, z});
        auto& renderer = o.addComponent<engine::Renderer>();
        renderer.mesh = engine::Mesh::box({z * 2.0f, z * 2.0f, 0.01f});  // the same size on the screen
        auto material = std::make_shared<Material>(name, transparent);
        material->setColor(Material::kBaseColor, color);
        renderer.setMaterial(material);
        return material;
    }

    // Four pixels wide: red, red, blue, blue.
    static std::shared_ptr<engine::Texture> halves() {
        return engine::Texture::fromPixels(4, 1,
                                           {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255});
    }

    static constexpr glm::vec2 kCentre{kSize.x * 0.5f, kSize.y * 0.5f};
};

TEST_F(DrawingTest, BlendsSeeThroughSurfacesBackToFrontOverTheOpaqueOnes) {
    const glm::ivec3 red(255, 0, 0);
    const struct {
        const char* name;
        std::vector<std::tuple<float, Color, bool>> panels;  // distance, colour, see-through
        glm::ivec3 seen;
    } cases[] = {
        {"half blue over red", {{20, {1, 0, 0, 1}, false}, {10, {0, 0, 1, 0.5f}, true}}, {128, 0, 128}},
        {"see-through behind opaque is hidden",
         {{20, {0, 0, 1, 0.5f}, true}, {10, {1, 0, 0, 1}, false}},
         red},
        {"opaque ignores its alpha", {{10, {1, 0, 0, 0.2f}, false}}, red},
        {"nearest blends last, whatever the scene order",
         {{10, {0, 1, 0, 0.5f}, true}, {15, {0, 0, 1, 0.5f}, true}, {20, {1, 0, 0, 1}, false}},
         {64, 128, 64}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Object*> made;
        int n = 0;
        for (const auto& [z, color, transparent] : c.panels) {
            const std::string name = "Panel" + std::to_string(n++);
            panel(name.c_str(), z, color, transparent);
            made.push_back(game().findByPath(name));
        }
        frames(1);
        EXPECT_TRUE(near(pixel(capture(), kCentre), c.seen, 2))
            << pixel(capture(), kCentre).x << "," << pixel(capture(), kCentre).y << ","
            << pixel(capture(), kCentre).z;
        for (Object* o : made) {
            game().destroy(*o);
        }
        frames(1);
    }
}

// The check bar scrolls its arrow by moving the texture offset; the picture repeats.
// Surfaces wholly out of view are left out before drawing; one whose middle is far beside the view
// but whose end reaches into it (a long bar, made long by its object's scale) is still drawn.
TEST_F(DrawingTest, ASurfaceReachingIntoTheViewFromBesideItIsDrawn) {
    Object& bar = game().createObject("Bar");
    bar.transform().setPosition({24.0f, 0.0f, 10.0f});
    bar.transform().setLocalScale(10.0f);
    auto& renderer = bar.addComponent<engine::Renderer>();
    renderer.mesh = engine::Mesh::box({4.0f, 0.1f, 0.001f});  // 40 wide: from x = 4 to x = 44
    auto material = std::make_shared<Material>("Bar", false);
    material->setColor(Material::kBaseColor, {1, 0, 0, 1});
    renderer.setMaterial(material);
    frames(1);
    ASSERT_LT(project({4.5f, 0.0f, 10.0f}).x, static_cast<float>(kSize.x));
    EXPECT_EQ(pixel(capture(), project({5.0f, 0.0f, 10.0f})), glm::ivec3(255, 0, 0));
    EXPECT_EQ(pixel(capture(), kCentre), glm::ivec3(0, 0, 0));
}

TEST_F(DrawingTest, TheTextureOffsetScrollsARepeatingPicture) {
    std::shared_ptr<Material> material = panel("Arrow", 10, {1, 1, 1, 1});
    material->setTexture(Material::kBaseMap, halves());
    const glm::vec2 leftQuarter(kSize.x * 0.5f - kSize.y * 0.25f, kCentre.y);
    const glm::vec2 rightQuarter(kSize.x * 0.5f + kSize.y * 0.25f, kCentre.y);
    auto seen = [&](float offset) {
        material->setTextureOffset(Material::kBaseMap, {offset, 0.0f});
        frames(1);
        const engine::Picture p = capture();
        return std::pair{pixel(p, leftQuarter), pixel(p, rightQuarter)};
    };
    const auto [left, right] = seen(0.0f);
    for (glm::ivec3 half : {left, right}) {
        EXPECT_TRUE(near(half, {255, 0, 0}, 3) || near(half, {0, 0, 255}, 3));
    }
    EXPECT_NE(left, right);
    EXPECT_EQ(seen(0.5f), std::pair(right, left));
    EXPECT_EQ(seen(1.0f), std::pair(left, right));
    EXPECT_EQ(seen(-0.5f), std::pair(right, left));
}

// A 3D label stands in the scene: read the right way round by a camera looking along its forward axis,
// and hidden by what stands in front of it.
TEST_F(DrawingTest, A3DLabelReadsLeftToRightAndHidesBehindSurfaces) {
    Object& sign = game().createObject("Sign");
    sign.transform().setPosition({0.0f, 0.0f, 10.0f});
    auto& label = sign.addComponent<engine::Label3D>();
    label.setText("<color=#FF0000FF>II</color><color=#0000FFFF>II</color>");
    label.fontSize = 4.0f;
    frames(1);
    auto meanX = [](const engine::Picture& p, glm::ivec3 colour) {
        double sum = 0.0;
        int count = 0;
        for (int y = 0; y < p.height; ++y) {
            for (int x = 0; x < p.width; ++x) {
                if (near(pixel(p, {x, y}), colour, 60)) {
                    sum += x;
                    ++count;
                }
            }
        }
        return std::pair{count, count ? sum / count : 0.0};
    };
    const engine::Picture shown = capture();
    const auto [reds, redX] = meanX(shown, {255, 0, 0});
    const auto [blues, blueX] = meanX(shown, {0, 0, 255});
    ASSERT_GT(reds, 100);
    ASSERT_GT(blues, 100);
    EXPECT_LT(redX, kCentre.x);
    EXPECT_GT(blueX, kCentre.x);

    panel("Wall", 5, {1, 1, 1, 1});
    frames(1);
    EXPECT_EQ(meanX(capture(), {255, 0, 0}).first, 0);
}

// A 3D label's plate is as wide as its text and a margin, so a short name gets a short plate; the
// text shows on it, and behind a surface the plate hides like the text.
TEST_F(DrawingTest, A3DLabelsPlateFitsItsTextAndTheTextShowsOnIt) {
    Object& sign = game().createObject("Sign");
    sign.transform().setPosition({0.0f, 0.0f, 10.0f});
    auto& label = sign.addComponent<engine::Label3D>();
    label.fontSize = 1.0f;
    label.color = {1, 1, 1, 1};
    label.plateColor = {0, 0, 1, 1};
    label.plateMargin = 0.25f;
    // The plate's extent on the screen, and whether the white text stands inside it.
    struct Seen {
        int left = -1, right = -1, whites = 0;
    };
    auto look = [&](const char* text) {
        label.setText(text);
        frames(1);
        const engine::Picture p = capture();
        Seen seen;
        for (int x = 0; x < p.width; ++x) {
            for (int y = 0; y < p.height; ++y) {
                const glm::ivec3 c = pixel(p, {x, y});
                if (near(c, {0, 0, 255}, 2)) {
                    seen.left = seen.left < 0 ? x : seen.left;
                    seen.right = x;
                } else if (near(c, {255, 255, 255}, 30)) {
                    ++seen.whites;
                }
            }
        }
        return seen;
    };
    const Seen shortName = look("Car");
    const Seen longName = look("Lighthouse keeper");
    ASSERT_GE(shortName.left, 0);
    EXPECT_GT(shortName.whites, 20);
    EXPECT_GT(longName.right - longName.left, 3 * (shortName.right - shortName.left));
    // Centred as the text is: both plates stand about the label's place.
    EXPECT_NEAR((shortName.left + shortName.right) / 2.0, kCentre.x, 3.0);
    EXPECT_NEAR((longName.left + longName.right) / 2.0, kCentre.x, 3.0);

    label.plateColor = {0, 0, 1, 0};
    EXPECT_LT(look("Car").left, 0);
    label.plateColor = {0, 0, 1, 1};
    panel("Wall", 5, {1, 0, 0, 1});
    EXPECT_LT(look("Car").left, 0);
}

// Turns the camera's background green in its late step, after every frame step has run.
class LateRecolour : public engine::Component {
    ENGINE_COMPONENT(LateRecolour)
  public:
    void lateUpdate() override { object().engine().find<engine::Camera>()->backgroundColor = {0, 1, 0, 1}; }
};

TEST_F(DrawingTest, TheGameCaptureHoldsTheFrameAsItIsDrawnAndShown) {
    game().files().setAppDataDir(engine->dataDir() / "app");
    game().service<ScreenCapture>().setReadBack([this] { return window->capture(); });
    PicRenderTexture& pic = game().createObject("Capture").addComponent<PicRenderTexture>();
    frames(1);  // its start step
    pic.save_picture = true;
    game().createObject("Recolour").addComponent<LateRecolour>();
    frames(1);
    ASSERT_FALSE(pic.save_picture);
    // The request came in a frame step, while the background was still black; the frame drawn after
    // the late step, and shown, is green, and that is what was captured.
    const std::optional<engine::Picture> saved = engine::loadPictureFile(pic.outputPath(), game().log());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->width, PicRenderTexture::kWidth);
    const engine::Picture shown = capture();
    EXPECT_EQ(pixel(shown, kCentre), glm::ivec3(0, 255, 0));
    EXPECT_EQ(pixel(*saved, glm::vec2(saved->width, saved->height) * 0.5f), glm::ivec3(0, 255, 0));
}

TEST_F(DrawingTest, UiImagesAreTintedFadedAndCutToTheirScrollView) {
    engine::Object& canvas = game().createObject("Canvas");
    canvas.addComponent<engine::Canvas>();
    auto rect = [](Object& o, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 size) {
        auto& r = o.addComponent<engine::UiRect>();
        r.anchorMin = anchorMin;
        r.anchorMax = anchorMax;
        r.pivot = pivot;
        r.size = size;
    };
    // A faded green strip along the bottom.
    Object& strip = game().createObject("Strip", &canvas);
    rect(strip, {0, 0}, {1, 0}, {0.5f, 0}, {0, 300});
    strip.addComponent<engine::Image>().color = {0, 1, 0, 1};
    strip.addComponent<engine::FadeGroup>().setAlpha(0.5f);
    // A window in the middle onto a list far taller than it, which shows the picture's two halves.
    Object& view = game().createObject("View", &canvas);
    rect(view, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {1200, 600});
    auto& scroll = view.addComponent<engine::ScrollView>();
    Object& list = game().createObject("List", &view);
    rect(list, {0, 1}, {1, 1}, {0.5f, 1}, {0, 1800});
    list.addComponent<engine::Image>().sprite =
        engine::Sprite::create(halves(), {{0, 0}, {4, 1}}, {0.5f, 0.5f}, 100);
    scroll.setContent(&list);
    frames(1);

    const engine::Picture p = capture();
    EXPECT_TRUE(near(pixel(p, {kCentre.x, 10}), {0, 128, 0}, 2));
    const engine::Rect shown = *engine::UiScene::screenRect(view);
    const float inside = shown.min.y + shown.size.y * 0.5f;
    EXPECT_TRUE(near(pixel(p, {shown.min.x + shown.size.x * 0.2f, inside}), {255, 0, 0}, 3));
    EXPECT_TRUE(near(pixel(p, {shown.min.x + shown.size.x * 0.8f, inside}), {0, 0, 255}, 3));
    // The list runs on below the window, where it must not show.
    const engine::Rect content = *engine::UiScene::screenRect(list);
    ASSERT_LT(content.min.y, shown.min.y - 20.0f);
    EXPECT_EQ(pixel(p, {shown.min.x + shown.size.x * 0.2f, shown.min.y - 10.0f}), glm::ivec3(0));
}

TEST(GameWindowWithoutADisplay, SaysWhyItCannotOpen) {
    {
        ScopedEnv driver("SDL_VIDEODRIVER", "no-such-display");
        engine::Log log;
        EXPECT_EQ(engine::GameWindow::open({}, log), nullptr);
        ASSERT_EQ(log.pending().size(), 1u);
        EXPECT_EQ(log.pending()[0].level, engine::LogLevel::Error);
    }
    // Left to itself on a machine without a display, SDL would fall back to a driver that draws where
    // nobody sees it; the player must hear that there is no display instead.
    ScopedEnv driver("SDL_VIDEODRIVER", std::nullopt);
    ScopedEnv x11("DISPLAY", std::nullopt);
    ScopedEnv wayland("WAYLAND_DISPLAY", std::nullopt);
    engine::Log log;
    EXPECT_EQ(engine::GameWindow::open({}, log), nullptr);
    ASSERT_EQ(log.pending().size(), 1u);
    EXPECT_NE(log.pending()[0].text.find("no display"), std::string::npos) << log.pending()[0].text;
}

// The assets folder of the sources, as an author runs it, has no font: the build adds it to its copy.
class WindowOnSourceAssets : public DrawingTest {
  protected:
    std::filesystem::path assets() const override { return TOYRING_SOURCE_ASSETS; }
};

TEST_F(WindowOnSourceAssets, DrawsTextsWithTheBuildsFont) {
    ASSERT_FALSE(std::filesystem::exists(assets() / engine::FrameRenderer::kFont));
    for (const engine::LogLine& line : game().log().take()) {
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
    }
    Object& canvas = game().createObject("Canvas");
    canvas.addComponent<engine::Canvas>();
    Object& caption = game().createObject("Caption", &canvas);
    caption.addComponent<engine::UiRect>().size = {900, 300};
    auto& label = caption.addComponent<engine::Label>();
    label.fontSize = 200;
    label.color = {1, 1, 1, 1};
    label.setText("00");
    frames(1);
    const engine::Rect box = *engine::UiScene::screenRect(caption);
    const engine::Picture picture = capture();
    int ink = 0;
    for (float y = box.min.y; y < box.max().y; y += 1.0f) {
        for (float x = box.min.x; x < box.max().x; x += 1.0f) {
            ink += near(pixel(picture, {x, y}), {255, 255, 255}, 40) ? 1 : 0;
        }
    }
    EXPECT_GT(ink, 200);
}

class WindowWithoutSound : public WindowTest {
  protected:
    ScopedEnv driver{"SDL_AUDIODRIVER", "no-such-sound"};
};

TEST_F(WindowWithoutSound, WarnsOnceAndPlaysOnInSilence) {
    const auto warnings = [this] {
        std::vector<std::string> texts;
        for (const engine::LogLine& line : game().log().take()) {
            if (line.level == engine::LogLevel::Warning) {
                texts.push_back(line.text);
            }
        }
        return texts;
    };
    // The device is only looked for at the first sound, so a start that plays none has nothing to say.
    EXPECT_TRUE(warnings().empty());

    auto& source = game().createObject("Speaker").addComponent<engine::AudioSource>();
    source.setClip(std::make_shared<engine::AudioClip>("sounds/click.wav", 1, 22050,
                                                       std::vector<std::int16_t>(2205, 1000)));
    source.play();
    frames(2);
    const std::vector<std::string> first = warnings();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_NE(first[0].find("without sound"), std::string::npos) << first[0];

    source.play();
    frames(2);
    EXPECT_EQ(game().service<engine::AudioOutput>().played().size(), 2u);
    EXPECT_TRUE(game().log().take().empty());
}

// A window whose UI is drawn only when it changes (over a scene drawn elsewhere) keeps the picture
// drawn last: the batch tells a UI gathered again unchanged from one that moved, changed colour or
// picture, or was drawn different in between.
TEST_F(DrawingTest, ABatchGatheredAgainUnchangedMatchesItsLastDrawingAndNoOtherDoes) {
    std::string error;
    const std::unique_ptr<engine::QuadBatch> batch = engine::QuadBatch::create(error);
    ASSERT_TRUE(batch) << error;
    const glm::mat4 transform(1.0f);
    const auto gather = [&batch](engine::Rect rect, Color color, unsigned texture) {
        batch->addRect(texture, 0, rect, engine::Rect{{0, 0}, {1, 1}}, color);
    };
    const engine::Rect button{{10, 10}, {100, 40}};
    const Color white(1.0f);
    gather(button, white, 1);
    EXPECT_FALSE(batch->sameAsLastFlush()) << "nothing was drawn yet";
    batch->flush(transform);

    gather(button, white, 1);
    EXPECT_TRUE(batch->sameAsLastFlush());
    batch->discard();

    struct Change {
        const char* what;
        engine::Rect rect;
        Color color;
        unsigned texture;
    };
    for (const Change& c : {Change{"moved", {{11, 10}, {100, 40}}, white, 1},
                            Change{"tinted", button, Color(0.9f, 0.9f, 0.9f, 1.0f), 1},
                            Change{"another picture", button, white, 2}}) {
        gather(c.rect, c.color, c.texture);
        EXPECT_FALSE(batch->sameAsLastFlush()) << c.what;
        batch->discard();
    }
    gather(button, white, 1);
    gather(button, white, 1);
    EXPECT_FALSE(batch->sameAsLastFlush()) << "a quad more";
    batch->flush(transform);
    gather(button, white, 1);
    EXPECT_FALSE(batch->sameAsLastFlush()) << "the last drawing had two";
    batch->discard();
}

// A program's shaders are asked how they compiled only when it does not link: each failure still names
// the shader that failed, or the linker, with the compiler's own words.
TEST_F(DrawingTest, AProgramThatDoesNotBuildSaysWhichShaderFailedOrThatTheLinkingDid) {
    constexpr const char* kVertex =
        "#version 300 es\nout vec2 vUv;\nvoid main() { vUv = vec2(0.0); gl_Position = vec4(0.0); }\n";
    constexpr const char* kFragment =
        "#version 300 es\nprecision mediump float;\nin vec2 vUv;\nout vec4 colour;\nvoid main() { colour = "
        "vec4(vUv, 0.0, 1.0); }\n";
    struct Case {
        const char* what;
        const char* vertex;
        const char* fragment;
        const char* begins;  // the error's first words; null when the program builds
    };
    for (const Case& c : {
             Case{"both shaders good", kVertex, kFragment, nullptr},
             Case{"the vertex shader broken", "#version 300 es\nvoid main() { gl_Position = nothing; }\n",
                  kFragment, "vertex shader: "},
             Case{"the fragment shader broken", kVertex, "#version 300 es\nvoid main() { colour = 1; }\n",
                  "fragment shader: "},
             Case{"the shaders' varyings differ in type", kVertex,
                  "#version 300 es\nprecision mediump float;\nin vec3 vUv;\nout vec4 colour;\nvoid main() { "
                  "colour = vec4(vUv, 1.0); }\n",
                  "linking: "},
         }) {
        std::string error;
        const std::unique_ptr<engine::GlProgram> program =
            engine::GlProgram::build(c.vertex, c.fragment, error);
        if (!c.begins) {
            EXPECT_TRUE(program) << c.what << ": " << error;
            continue;
        }
        EXPECT_FALSE(program) << c.what;
        EXPECT_TRUE(error.starts_with(c.begins)) << c.what << ": " << error;
        EXPECT_GT(error.size(), std::string(c.begins).size())
            << c.what << ": the compiler's words are missing";
    }
}

}  // namespace
