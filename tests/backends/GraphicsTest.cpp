// What the graphics setting changes in a drawn frame (the smoothing of edges where the window has no
// multisampling, as these tests' windows have none, and the sun's shadows), and the night's look.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "WindowFixture.h"
#include "platform/backends/SceneResolution.h"
#include "platform/core/Object.h"
#include "platform/render/GraphicsSettings.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiPointer.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiScene.h"
#include "scene/AlmenuControl.h"

namespace {

using engine::Material;
using engine::Object;

// A camera at the origin looking along +z; without a light, surfaces show their plain colours, so that
// every shade between them comes from the smoothing.
class GraphicsTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        Object& camera = game().createObject("Camera");
        camera.addComponent<engine::Camera>().backgroundColor = {0, 0, 0, 1};
    }

    Object& shape(const char* name, std::shared_ptr<engine::Mesh> mesh, glm::vec3 at, engine::Color color) {
        Object& o = game().createObject(name);
        o.transform().setPosition(at);
        auto& renderer = o.addComponent<engine::Renderer>();
        renderer.mesh = std::move(mesh);
        auto material = std::make_shared<Material>(name, false);
        material->setColor(Material::kBaseColor, color);
        renderer.setMaterial(material);
        return o;
    }

    void setDetailed(bool detailed) { game().service<engine::GraphicsSettings>().choose(detailed); }

    // Pixels neither background nor surface: the shades an edge is drawn with.
    static int shades(const engine::Picture& p) {
        int count = 0;
        for (std::size_t i = 0; i < p.rgba.size(); i += 4) {
            count += p.rgba[i] > 12 && p.rgba[i] < 243;
        }
        return count;
    }
};

// A white square turned a little, so that its edges are long, shallow stairs.
TEST_F(GraphicsTest, DetailedGraphicsShadeTheStairsOfAnEdgeAndLeaveFlatAreasAlone) {
    Object& square =
        shape("Square", engine::Mesh::box({8.0f, 8.0f, 0.01f}), {0.0f, 0.0f, 10.0f}, {1, 1, 1, 1});
    square.transform().setEulerAngles({0.0f, 0.0f, 4.0f});
    const glm::vec2 centre = glm::vec2(kSize) * 0.5f;
    for (bool detailed : {true, false}) {
        SCOPED_TRACE(detailed ? "detailed" : "simple");
        setDetailed(detailed);
        frames(1);
        const engine::Picture p = capture();
        EXPECT_EQ(pixel(p, centre), glm::ivec3(255, 255, 255));
        EXPECT_EQ(pixel(p, {10.0f, 10.0f}), glm::ivec3(0, 0, 0));
        const int edgePixels = 4 * static_cast<int>(project({4.0f, 0.0f, 10.0f}).x - centre.x) * 2;
        if (detailed) {
            // Most pixels the four edges cross are shaded, not only the corners of the stairs.
            EXPECT_GT(shades(p), edgePixels / 2);
        } else {
            EXPECT_EQ(shades(p), 0);
        }
    }
}

// Silhouettes of a ball and a ring, compared with the same frame drawn at four times the width and
// height and averaged down, as sixteen samples a pixel would show it: the smoothed edges come far
// closer to it than the plain ones.
TEST_F(GraphicsTest, SmoothedSilhouettesComeCloseToASixteenTimesSupersampledFrame) {
    shape("Ball", engine::Mesh::sphere(2.5f), {-3.0f, 0.5f, 12.0f}, {1, 1, 1, 1});
    Object& ring = shape("Ring", engine::Mesh::torus(3.0f, 0.35f), {3.5f, 0.0f, 12.0f}, {1, 1, 1, 1});
    ring.transform().setEulerAngles({-70.0f, 0.0f, 0.0f});
    const auto grey = [](const engine::Picture& p, int x, int y) {
        return static_cast<double>(p.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) +
                                           static_cast<std::size_t>(x)) *
                                          4]);
    };
    auto shot = [&](bool detailed) {
        setDetailed(detailed);
        frames(1);
        return capture();
    };
    const engine::Picture smoothed = shot(true);
    const engine::Picture plain = shot(false);
    // The same scene in a window four times as large each way.
    engine::WindowOptions options;
    options.pixels = kSize * 4;
    options.multisamples = 0;
    options.vsync = false;
    engine::Log log;
    window.reset();
    window = engine::GameWindow::open(options, log);
    ASSERT_TRUE(window && engine::connect(*window, game()));
    ASSERT_EQ(window->size(), kSize * 4);
    const engine::Picture large = shot(false);
    double smoothedError = 0.0, plainError = 0.0;
    int edges = 0;
    for (int y = 0; y < kSize.y; ++y) {
        for (int x = 0; x < kSize.x; ++x) {
            double sum = 0.0;
            for (int j = 0; j < 4; ++j) {
                for (int i = 0; i < 4; ++i) {
                    sum += grey(large, 4 * x + i, 4 * y + j);
                }
            }
            const double truth = sum / 16.0;
            if (truth < 8.0 || truth > 247.0) {
                continue;  // not on an edge
            }
            ++edges;
            smoothedError += std::abs(grey(smoothed, x, y) - truth);
            plainError += std::abs(grey(plain, x, y) - truth);
        }
    }
    ASSERT_GT(edges, 300);
    EXPECT_LT(smoothedError / edges, 0.6 * plainError / edges)
        << "smoothed " << smoothedError / edges << ", plain " << plainError / edges << " off on average";
}

// A window whose frames run long draws its scene in fewer pixels: the scene still fills the window,
// its edges where they were, while the interface over it is drawn pixel for pixel as before.
TEST_F(GraphicsTest, AScaledDownSceneFillsTheWindowUnderAnInterfaceOfFullResolution) {
    Object& square =
        shape("Square", engine::Mesh::box({8.0f, 8.0f, 0.01f}), {0.0f, 0.0f, 10.0f}, {1, 1, 1, 1});
    square.transform().setEulerAngles({0.0f, 0.0f, 4.0f});
    Object& canvas = game().createObject("Canvas");
    canvas.addComponent<engine::Canvas>();
    Object& caption = game().createObject("Caption", &canvas);
    auto& place = caption.addComponent<engine::UiRect>();
    place.anchorMin = place.anchorMax = place.pivot = {0.0f, 1.0f};
    place.size = {500, 250};
    auto& label = caption.addComponent<engine::Label>();
    label.fontSize = 160;
    label.color = {1, 1, 1, 1};
    label.setText("00");
    const glm::vec2 centre = glm::vec2(kSize) * 0.5f;
    // Where the row through the middle of the square turns white, from the left.
    const auto leftEdge = [&](const engine::Picture& p) {
        int x = 0;
        while (x < kSize.x && pixel(p, {static_cast<float>(x), centre.y}).x < 128) {
            ++x;
        }
        return x;
    };
    std::map<bool, engine::Picture> full;
    for (bool detailed : {true, false}) {
        setDetailed(detailed);
        frames(1);
        full[detailed] = capture();
    }
    window->adaptSceneResolution();
    for (int i = 0; i < engine::SceneResolution::kWindow; ++i) {
        window->frameTook(0.05);
    }
    ASSERT_EQ(window->sceneSize(),
              glm::ivec2(glm::round(glm::vec2(kSize) * engine::SceneResolution::kSteps[1])));
    const engine::Rect text = *engine::UiScene::screenRect(caption);
    ASSERT_LT(text.max().x, static_cast<float>(leftEdge(full[true])));
    for (bool detailed : {true, false}) {
        SCOPED_TRACE(detailed ? "detailed" : "simple");
        setDetailed(detailed);
        frames(1);
        const engine::Picture scaled = capture();
        EXPECT_EQ(pixel(scaled, centre), glm::ivec3(255, 255, 255));
        EXPECT_EQ(pixel(scaled, {10.0f, 10.0f}), glm::ivec3(0, 0, 0));
        EXPECT_NEAR(leftEdge(scaled), leftEdge(full[detailed]), 1);
        EXPECT_NE(scaled.rgba, full[detailed].rgba) << "the scene was drawn at the window's size";
        int ink = 0;
        for (float y = text.min.y; y < text.max().y; y += 1.0f) {
            for (float x = text.min.x; x < text.max().x; x += 1.0f) {
                ASSERT_EQ(pixel(scaled, {x, y}), pixel(full[detailed], {x, y})) << "at " << x << ", " << y;
                ink += pixel(scaled, {x, y}).x > 200;
            }
        }
        EXPECT_GT(ink, 200);
    }
}

// A white floor seen from above and in front, a red block held over it and a sun straight overhead:
// the block's shadow is its own outline on the floor.
class ShadowTest : public GraphicsTest {
  protected:
    static constexpr float kHalf = 2.0f;  // of the block's width and depth

    void SetUp() override {
        GraphicsTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        Object& eye = *game().findByPath("Camera");
        eye.transform().setPosition({0.0f, 14.0f, -12.0f});
        eye.transform().lookAt({0.0f, 0.0f, 1.0f});
        Object& sun = game().createObject("Sun");
        sun.transform().setEulerAngles({90.0f, 0.0f, 0.0f});
        auto& light = sun.addComponent<engine::Light>();
        light.shadowCentre = {0.0f, 2.0f, 0.0f};
        light.shadowRadius = 10.0f;
        ASSERT_LT(glm::distance(light.direction(), glm::vec3(0.0f, -1.0f, 0.0f)), 1e-4f);
        shape("Floor", engine::Mesh::plane({40.0f, 40.0f}), {0.0f, 0.0f, 0.0f}, {1, 1, 1, 1});
        shape("Block", engine::Mesh::box({2 * kHalf, 1.0f, 2 * kHalf}), {0.0f, 5.0f, 0.0f}, {1, 0, 0, 1});
    }

    // The floor's brightness at points of a grid round the block (standing over `block` on the floor),
    // each with its distance from the block's outline (negative inside it), where the screen shows the
    // floor.
    std::vector<std::pair<float, int>> floorSamples(const engine::Picture& p, glm::vec2 block = {0, 0}) {
        std::vector<std::pair<float, int>> samples;
        for (float x = -4.0f; x <= 4.0f; x += 0.25f) {
            for (float z = -4.0f; z <= 4.0f; z += 0.25f) {
                const glm::vec2 at = project({block.x + x, 0.0f, block.y + z});
                // The block, or its smoothed edge, stands in front of the floor near here.
                bool hidden = false;
                for (glm::vec2 by : {glm::vec2(0, 0), glm::vec2(-3, -3), glm::vec2(3, -3), glm::vec2(-3, 3),
                                     glm::vec2(3, 3)}) {
                    const glm::ivec3 near = pixel(p, at + by);
                    hidden = hidden || near.x > near.y + 4;
                }
                if (hidden) {
                    continue;
                }
                const glm::ivec3 seen = pixel(p, at);
                const float outside = std::max(std::abs(x), std::abs(z)) - kHalf;
                samples.emplace_back(outside, seen.y);
            }
        }
        return samples;
    }
};

TEST_F(ShadowTest, TheSunsShadowDarkensTheFloorBehindTheBlockAndNothingElse) {
    frames(1);
    const std::vector<std::pair<float, int>> detailed = floorSamples(capture());
    const int open = pixel(capture(), project({6.0f, 0.0f, -6.0f})).y;
    int shadowed = 0;
    for (const auto& [outside, brightness] : detailed) {
        SCOPED_TRACE(testing::Message() << outside << " from the outline");
        if (outside < -0.4f) {  // well inside the outline, past the soft edge
            EXPECT_LT(brightness, open - 40);
            ++shadowed;
        } else if (outside > 0.4f) {
            EXPECT_NEAR(brightness, open, 2);
        }
    }
    EXPECT_GT(shadowed, 20) << "the test sees too little of the shadow";

    setDetailed(false);
    frames(1);
    for (const auto& [outside, brightness] : floorSamples(capture())) {
        EXPECT_NEAR(brightness, open, 2) << outside << " from the outline, simple graphics";
    }
}

// The map the shadows are read from is kept while nothing that casts one moves: a block that moves
// takes its shadow along, and leaves none behind.
TEST_F(ShadowTest, TheShadowFollowsTheBlockWhenItMoves) {
    frames(2);
    const int open = pixel(capture(), project({6.0f, 0.0f, -6.0f})).y;
    const glm::vec2 moved{2.5f, 1.0f};
    game().findByPath("Block")->transform().setPosition({moved.x, 5.0f, moved.y});
    frames(1);
    int shadowed = 0;
    int left = 0;
    for (const auto& [outside, brightness] : floorSamples(capture(), moved)) {
        SCOPED_TRACE(testing::Message() << outside << " from the outline");
        if (outside < -0.4f) {
            EXPECT_LT(brightness, open - 40);
            ++shadowed;
        } else if (outside > 0.4f) {
            EXPECT_NEAR(brightness, open, 2);  // where the block stood before among them
            ++left;
        }
    }
    EXPECT_GT(shadowed, 20) << "the test sees too little of the shadow";
    EXPECT_GT(left, 100) << "the test sees too little of the floor round it";
}

// The floor takes its shadows from a shade of its own; any other surface reads the map itself. A slab
// standing over the floor under the block is shadowed on its top only where the block hides the sun.
TEST_F(ShadowTest, TheBlocksShadowFallsOnASurfaceOverTheFloorToo) {
    shape("Slab", engine::Mesh::box({10.0f, 0.5f, 10.0f}), {0.0f, 1.0f, 0.0f}, {1, 1, 1, 1});
    const float top = 1.26f;
    const auto greenAt = [&](const engine::Picture& p, float x, float z) {
        return pixel(p, project({x, top, z})).y;
    };
    frames(1);
    const engine::Picture detailed = capture();
    const int open = greenAt(detailed, 3.5f, -1.0f);
    for (const float x : {-1.2f, 0.0f, 1.2f}) {
        EXPECT_LT(greenAt(detailed, x, -1.0f), open - 40) << "under the block at x " << x;
    }
    EXPECT_NEAR(greenAt(detailed, -3.5f, -1.0f), open, 2) << "beside the block";

    setDetailed(false);
    frames(1);
    EXPECT_NEAR(greenAt(capture(), 0.0f, -1.0f), open, 2) << "simple graphics";
}

// The room by day and by night in every background colour: at night the floor away from the toy and
// what stands behind it (the wall by day, the night sky then) are darker, and the toy's pool of lamp
// light is brighter than the floor round it.
class NightTest : public RoomWindowTest {
  protected:
    // Large enough for the landscape layout: a window under 600 pixels high gets the phone's larger
    // interface, which would cover the wall this test looks at.
    glm::ivec2 windowSize() const override { return {864, 648}; }

    double brightness(const engine::Picture& p, glm::vec3 world) {
        const engine::Camera* camera = game().find<engine::Camera>();
        const glm::vec2 size(windowSize());
        const glm::vec4 clip =
            camera->projectionMatrix(size.x / size.y) * camera->viewMatrix() * glm::vec4(world, 1.0f);
        const glm::vec2 at = (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * size;
        EXPECT_FALSE(engine::UiPointer::isOverUi(game(), at)) << world.x << "," << world.y << "," << world.z;
        const glm::ivec3 c = pixel(p, at);
        return 0.2126 * c.x + 0.7152 * c.y + 0.0722 * c.z;
    }
};

TEST_F(NightTest, TheFloorAndWallsAreDarkerAtNightInEveryBackgroundColourAndTheToyKeepsItsLight) {
    game().find<engine::Camera>()->blendTime = 0.0f;
    auto* looks = game().find<AlmenuControl>();
    ASSERT_TRUE(looks && looks->day);
    const glm::vec3 floor(-110.0f, 0.0f, 20.0f);
    const glm::vec3 nearToy(-18.0f, 0.0f, -20.0f);
    const glm::vec3 wall(-150.0f, 110.0f, 299.0f);
    frames(2);
    const engine::Picture day = capture();
    for (int background = 0; background < 4; ++background) {
        SCOPED_TRACE(testing::Message() << "background colour " << background);
        if (looks->day) {
            looks->dayandnight();
        }
        looks->BackgroundColor(background);
        frames(2);
        const engine::Picture night = capture();
        EXPECT_LT(brightness(night, floor), 0.7 * brightness(day, floor));
        EXPECT_LT(brightness(night, wall), 0.7 * brightness(day, wall));
        EXPECT_GT(brightness(night, nearToy), 1.5 * brightness(night, floor));
    }
}

}  // namespace
