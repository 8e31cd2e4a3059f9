// What a player sees of the room on screens of every shape: no gap in the room in any camera's view,
// and texts on buttons that can be read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "WindowFixture.h"
#include "platform/core/Object.h"
#include "platform/render/VirtualCamera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Label3D.h"
#include "platform/ui/UiPointer.h"
#include "platform/ui/UiScene.h"
#include "scene/AlmenuControl.h"

namespace {

using engine::Object;

// The room in a window of one shape, with the camera background a colour the room never shows, so
// that every pixel of it is a gap in the room.
class RoomShapeTest : public RoomWindowTest, public testing::WithParamInterface<glm::ivec2> {
  protected:
    static constexpr glm::ivec3 kGap{255, 0, 255};

    glm::ivec2 windowSize() const override { return GetParam(); }
    int settleFrames() const override { return 3; }

    void SetUp() override {
        RoomWindowTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        camera = game().find<engine::Camera>();
        ASSERT_TRUE(camera);
        camera->blendTime = 0.0f;
        camera->backgroundColor = engine::Color(glm::vec3(kGap) / 255.0f, 1.0f);
    }

    // Makes the virtual camera at `path` the one the main camera follows, as the finish does.
    void look(const std::string& path) {
        for (Object* other : cameras()) {
            other->setActive(false);
        }
        Object* view = game().findByPath(path);
        ASSERT_TRUE(view) << path;
        view->setActive(true);
        frames(2);
    }

    std::vector<Object*> cameras() {
        std::vector<Object*> found;
        for (const char* path : {"Cameras/Focamera", "Cameras/Secondcamera", "Cameras/Thirdcamera",
                                 "Cameras/MovingLeftToRightCamrea", "Cameras/FreeLookForgo/FreeLookCamera"}) {
            if (Object* o = game().findByPath(path)) {
                found.push_back(o);
            }
        }
        return found;
    }

    std::size_t gapPixels() {
        const engine::Picture picture = capture();
        std::size_t gaps = 0;
        for (std::size_t i = 0; i < picture.rgba.size(); i += 4) {
            gaps += near({picture.rgba[i], picture.rgba[i + 1], picture.rgba[i + 2]}, kGap, 2);
        }
        return gaps;
    }

    engine::Camera* camera = nullptr;
};

TEST_P(RoomShapeTest, EveryCameraSeesTheRoomClosedAllRound) {
    struct View {
        const char* camera;
        float leftToRightX;  // where the sweeping camera stands; the others ignore it
    };
    // The play view, each camera of the finish (the sweep at both ends of its path) and the free look.
    const View views[] = {{"Cameras/Focamera", 0},
                          {"Cameras/Secondcamera", 0},
                          {"Cameras/Thirdcamera", 0},
                          {"Cameras/MovingLeftToRightCamrea", -45},
                          {"Cameras/MovingLeftToRightCamrea", 45},
                          {"Cameras/FreeLookForgo/FreeLookCamera", 0}};
    ASSERT_EQ(cameras().size(), 5u);
    for (const View& v : views) {
        SCOPED_TRACE(testing::Message() << v.camera << " at x " << v.leftToRightX);
        Object& sweep = *game().findByPath("Cameras/MovingLeftToRightCamrea");
        glm::vec3 at = sweep.transform().localPosition();
        sweep.transform().setLocalPosition({v.leftToRightX, at.y, at.z});
        look(v.camera);
        EXPECT_EQ(gapPixels(), 0u);
    }
}

// The gap colour really shows where nothing is drawn, so a closed room is not the test seeing nothing.
TEST_P(RoomShapeTest, WithoutItsWallsTheGapShows) {
    game().findByPath("DayDecor")->setActive(false);
    frames(1);
    EXPECT_GT(gapPixels(), 1000u);
}

INSTANTIATE_TEST_SUITE_P(Screens, RoomShapeTest,
                         testing::Values(glm::ivec2(640, 480), glm::ivec2(800, 450), glm::ivec2(780, 360)),
                         [](const testing::TestParamInfo<glm::ivec2>& p) {
                             return std::to_string(p.param.x) + "x" + std::to_string(p.param.y);
                         });

// How well a text stands out from what is behind it, from 1 (not at all) to 21 (black on white), as
// the usual rule for screen text measures it.
double luminance(glm::ivec3 c) {
    const auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.x) + 0.7152 * channel(c.y) + 0.0722 * channel(c.z);
}

double contrast(glm::ivec3 a, glm::ivec3 b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Measures how well a text stands out on the screen: in a box around it, the commonest colour is
// what stands behind the text, and the colour that stands out most from it is the ink.
class TextContrastTest : public RoomWindowTest {
  protected:
    // The contrast of the ink in `box` (screen pixels, from the bottom left, only inside `clip`)
    // against what is behind it. A text drawn in a gradient is as readable as its palest part: the ink
    // is measured in the upper and the lower half of the box, and the weaker half counts. 0 when the
    // box holds no pixel of the screen.
    static double inkContrast(const engine::Picture& picture, const engine::Rect& box,
                              const engine::Rect& clip) {
        std::map<std::tuple<int, int, int>, int> counts;
        std::vector<std::pair<glm::ivec3, float>> colours;  // with their height in the box, 0..1
        for (float y = box.min.y + 1; y < box.min.y + box.size.y - 1; y += 1.0f) {
            for (float x = box.min.x + 1; x < box.min.x + box.size.x - 1; x += 1.0f) {
                if (!clip.contains({x, y}) || x >= picture.width || y >= picture.height || x < 0 || y < 0) {
                    continue;
                }
                const glm::ivec3 c = pixel(picture, {x, y});
                ++counts[{c.x, c.y, c.z}];
                colours.emplace_back(c, (y - box.min.y) / box.size.y);
            }
        }
        if (colours.empty()) {
            return 0.0;
        }
        const auto most = std::max_element(counts.begin(), counts.end(),
                                           [](const auto& a, const auto& b) { return a.second < b.second; });
        const glm::ivec3 behind(std::get<0>(most->first), std::get<1>(most->first), std::get<2>(most->first));
        double band[2] = {1.0, 1.0};
        for (const auto& [c, height] : colours) {
            double& b = band[height < 0.5f ? 0 : 1];
            b = std::max(b, contrast(c, behind));
        }
        double weaker = 21.0;
        for (double b : band) {
            if (b > 1.3) {
                weaker = std::min(weaker, b);
            }
        }
        // Nothing stands out in either half: the text cannot be told from what is behind it.
        return weaker == 21.0 ? std::max(band[0], band[1]) : weaker;
    }
};

class ButtonTextTest : public TextContrastTest {
  protected:
    glm::ivec2 windowSize() const override { return {880, 660}; }
    int settleFrames() const override { return 60; }

    // The contrast of the text of every button's label on screen against the button behind it.
    std::map<std::string, double> buttonTexts() {
        const engine::Picture picture = capture();
        std::map<std::string, double> found;
        for (const engine::UiElement& e : engine::UiScene::elements(game())) {
            const auto* label = e.object->getComponent<engine::Label>();
            // Only buttons a finger can reach now: not those under a panel or a menu over them.
            engine::Button* button = label ? engine::UiPointer::buttonAbove(*e.object) : nullptr;
            const glm::vec2 centre = e.rect.min + e.rect.size * 0.5f;
            if (!button || label->text().empty() || e.alpha < 1.0f ||
                engine::UiPointer::buttonAt(game(), centre) != button) {
                continue;
            }
            const double ratio = inkContrast(picture, e.rect, e.clip);
            if (ratio > 0.0) {
                found[e.object->path() + " \"" + label->text() + "\""] = ratio;
            }
        }
        return found;
    }

    void expectReadable(const char* screen) {
        const std::map<std::string, double> texts = buttonTexts();
        EXPECT_FALSE(texts.empty()) << screen;
        for (const auto& [text, ratio] : texts) {
            EXPECT_GE(ratio, 4.5) << screen << ": " << text;
        }
    }
};

TEST_F(ButtonTextTest, EveryButtonTextStandsOutFromItsButton) {
    expectReadable("the room");
    ASSERT_EQ(engine::UiPointer::press(*game().findByPath("MenuOpenCanvas/KnotMenuOpenButton")), "");
    frames(90);
    expectReadable("the categories");
    Object* list = game().findByPath("MenuCanvas/MenuPanel/ListView/KnotsContainer");
    ASSERT_TRUE(list && !list->children().empty());
    ASSERT_EQ(engine::UiPointer::press(*list->children().front()), "");
    frames(90);
    expectReadable("the toys of a category");
}

// The clock and the toy's name standing in the room read against whatever is behind them: the wall
// by day, the chosen background colour by night, in the play view and in the views of the finish.
class RoomTextTest : public TextContrastTest {
  protected:
    glm::ivec2 windowSize() const override { return {880, 660}; }
    int settleFrames() const override { return 10; }

    void SetUp() override {
        TextContrastTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        game().find<engine::Camera>()->blendTime = 0.0f;
        looks = game().find<AlmenuControl>();
        ASSERT_TRUE(looks);
    }

    // Makes the virtual camera at `path` the one the main camera follows.
    void look(const std::string& path) {
        for (const char* other :
             {"Cameras/Focamera", "Cameras/Secondcamera", "Cameras/Thirdcamera",
              "Cameras/MovingLeftToRightCamrea", "Cameras/FreeLookForgo/FreeLookCamera"}) {
            game().findByPath(other)->setActive(false);
        }
        game().findByPath(path)->setActive(true);
        frames(2);
    }

    // Where a world point shows on this window, from the bottom left.
    glm::vec2 onScreen(glm::vec3 world) {
        const engine::Camera* camera = game().find<engine::Camera>();
        const glm::vec2 size(windowSize());
        const glm::vec4 clip =
            camera->projectionMatrix(size.x / size.y) * camera->viewMatrix() * glm::vec4(world, 1.0f);
        return (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * size;
    }

    double clock() {
        for (const engine::UiElement& e : engine::UiScene::elements(game())) {
            if (e.object->path() == "Canvas/timeText") {
                return inkContrast(capture(), e.rect, e.clip);
            }
        }
        ADD_FAILURE() << "no clock on the screen";
        return 0.0;
    }

    // The name is measured in a box just inside its text: as tall as a line and as wide as the
    // narrowest letters would make it, so that what shows around the text is the plate, if any.
    double name() {
        const Object& name = *game().findByPath("KnotName");
        const auto& label = *name.getComponent<engine::Label3D>();
        const glm::vec3 at = name.transform().position();
        const float half = label.fontSize * 0.3f * static_cast<float>(label.text().size()) * 0.5f;
        const glm::vec2 a = onScreen(at + glm::vec3(-half, -label.fontSize * 0.45f, 0.0f));
        const glm::vec2 b = onScreen(at + glm::vec3(half, label.fontSize * 0.45f, 0.0f));
        const engine::Rect box{glm::min(a, b), glm::abs(b - a)};
        return inkContrast(capture(), box, engine::Rect{{0.0f, 0.0f}, glm::vec2(windowSize())});
    }

    AlmenuControl* looks = nullptr;
};

TEST_F(RoomTextTest, TheClockAndTheToysNameReadByDayAndByNightInEveryView) {
    struct Look {
        const char* name;
        bool day;
        int background;  // the night's background preset; 0 for the day
    };
    const Look lookList[] = {{"day", true, 0},
                             {"night, grey", false, 1},
                             {"night, black", false, 2},
                             {"night, green", false, 3},
                             {"night, orange", false, 4}};
    for (const Look& l : lookList) {
        if (looks->day != l.day) {
            looks->dayandnight();
        }
        if (l.background > 0) {
            looks->BackgroundColor(l.background);
        }
        for (const char* view : {"Cameras/Focamera", "Cameras/Secondcamera", "Cameras/Thirdcamera",
                                 "Cameras/FreeLookForgo/FreeLookCamera"}) {
            SCOPED_TRACE(testing::Message() << l.name << ", " << view);
            look(view);
            EXPECT_GE(clock(), 4.5);
            EXPECT_GE(name(), 4.5);
        }
    }
}

// The shipped room shows what a player reads in the player's language, and every category has toys:
// none is marked as coming soon.
TEST_F(ButtonTextTest, TheRoomSpeaksThePlayersLanguageAndOpensEveryCategory) {
    ASSERT_EQ(engine::UiPointer::press(*game().findByPath("MenuOpenCanvas/KnotMenuOpenButton")), "");
    frames(60);
    ASSERT_EQ(engine::UiPointer::press(*game().findByPath("MenuCanvas/MenuPanel/LanguageButton")), "");
    frames(30);
    ASSERT_EQ(engine::UiPointer::press(*game().findByPath("MenuCanvas/LanguagePanel/Magyar")), "");
    frames(60);
    auto text = [&](const char* path) {
        return game().findByPath(path)->getComponent<engine::Label>()->text();
    };
    EXPECT_EQ(text("Canvas/SendButton/Text"), "Küldés");
    EXPECT_EQ(text("Canvas/RestartButton/Text"), "Újra");
    EXPECT_EQ(text("Canvas/TutorialPanel/TutorialRotate"), "Húzd oldalra az ujjad, és forog a gyűrű");
    Object* list = game().findByPath("MenuCanvas/MenuPanel/ListView/KnotsContainer");
    ASSERT_TRUE(list);
    std::vector<std::pair<std::string, bool>> categories;
    for (const auto& button : list->children()) {
        const Object* name = button->findChild("Name");
        const Object* soon = button->findChild("Soon");
        if (name && soon) {
            categories.emplace_back(name->getComponent<engine::Label>()->text(), soon->activeSelf());
        }
    }
    const std::vector<std::pair<std::string, bool>> expected = {
        {"3 darab", false}, {"5 darab", false}, {"7 darab", false}, {"10 darab", false}, {"13 darab", false}};
    EXPECT_EQ(categories, expected);
}

}  // namespace
