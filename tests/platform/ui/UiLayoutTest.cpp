#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/Label.h"
#include "platform/ui/PortraitRect.h"
#include "platform/ui/ShortRect.h"
#include "platform/ui/UiPointer.h"
#include "platform/ui/UiScene.h"
#include "platform/ui/VerticalLayout.h"

using engine::Rect;
using engine::UiPointer;
using engine::UiScene;

namespace {

std::string show(const std::optional<Rect>& r) {
    if (!r) {
        return "none";
    }
    return "(" + std::to_string(r->min.x) + ", " + std::to_string(r->min.y) + ") size (" +
           std::to_string(r->size.x) + ", " + std::to_string(r->size.y) + ")";
}

TEST(UiCanvasTest, TheWholeReferenceStaysVisibleOnAnyScreen) {
    const struct {
        glm::vec2 screen;
        float scale;
        glm::vec2 canvas;
    } cases[] = {
        {{2732, 2048}, 1.0f, {2732, 2048}},
        {{1366, 1024}, 0.5f, {2732, 2048}},
        {{2048, 1024}, 0.5f, {4096, 2048}},  // wider: the canvas grows sideways
        {{1366, 1366}, 0.5f, {2732, 2732}},  // square still counts as landscape: it grows upwards
        // Taller than wide: the upright reference, 1536 × 2732.
        {{768, 1366}, 0.5f, {1536, 2732}},
        {{768, 2732}, 0.5f, {1536, 5464}},   // taller: it grows upwards
        {{1000, 1366}, 0.5f, {2000, 2732}},  // wider than the upright reference: sideways
        {{0, 1024}, 0.0f, {0, 0}},           // a minimised window shows no UI
        {{-5, 100}, 0.0f, {0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(engine::Canvas::scaleFactor(c.screen), c.scale) << c.screen.x << "x" << c.screen.y;
        EXPECT_EQ(engine::Canvas::size(c.screen), c.canvas) << c.screen.x << "x" << c.screen.y;
    }
}

TEST(UiCanvasTest, AScreenHeldUprightShowsTheInterfaceAtLeastAsLargeAsHeldSideways) {
    // Phones from 16:9 to 21:9, tablets from 4:3 to 16:10, and a window just off square.
    const glm::vec2 sideways[] = {{900, 480},  {1950, 900},  {2400, 1080},
                                  {1024, 768}, {2560, 1600}, {1001, 1000}};
    for (const glm::vec2 screen : sideways) {
        const glm::vec2 upright(screen.y, screen.x);
        EXPECT_GE(engine::Canvas::scaleFactor(upright), engine::Canvas::scaleFactor(screen))
            << screen.x << "x" << screen.y;
    }
    // Turning the phone from sideways to upright changes nothing at the square, so no size jumps there.
    EXPECT_NEAR(engine::Canvas::scaleFactor({1000, 1001}), engine::Canvas::scaleFactor({1001, 1000}), 1e-3f);
}

// On a phone the scale grows until the layouts' smallest touch target is a finger wide in CSS pixels,
// whatever the screen's pixel density; tablets keep the plain fit. Held sideways that leaves the
// canvas lower than the reference: the low shape, which the fit alone never gives.
TEST(UiCanvasTest, OnAPhoneTheSmallestTargetIsAFingerWide) {
    using Shape = engine::Canvas::Shape;
    const float finger = engine::Canvas::kFingerPoints / engine::Canvas::kSmallestTarget;
    const struct {
        glm::vec2 screen;
        float pixelsPerPoint;
        float scale;
        Shape shape;
    } cases[] = {
        {{390, 844}, 1.0f, finger, Shape::upright},           // the fit, 390 / 1536, would be 0.254
        {{1170, 2532}, 3.0f, 3.0f * finger, Shape::upright},  // the same phone in its device pixels
        {{360, 640}, 1.0f, finger, Shape::upright},
        {{768, 1024}, 1.0f, 1024.0f / 2732.0f, Shape::upright},  // a tablet upright
        {{2048, 2732}, 2.0f, 1.0f, Shape::upright},              // a large tablet upright in device pixels
        {{844, 390}, 1.0f, finger, Shape::low},                  // the fit would be 390 / 2048
        {{2532, 1170}, 3.0f, 3.0f * finger, Shape::low},
        {{1950, 900}, 1.0f, 900.0f / 2048.0f, Shape::landscape},  // as large as a small tablet
        {{1024, 768}, 1.0f, 1024.0f / 2732.0f, Shape::landscape},
        {{1280, 960}, 1.0f, 1280.0f / 2732.0f, Shape::landscape},
        {{2732, 2048}, 2.0f, 1.0f, Shape::landscape},
    };
    for (const auto& c : cases) {
        const std::string where = std::to_string(int(c.screen.x)) + "x" + std::to_string(int(c.screen.y)) +
                                  " at " + std::to_string(c.pixelsPerPoint);
        EXPECT_FLOAT_EQ(engine::Canvas::scaleFactor(c.screen, c.pixelsPerPoint), c.scale) << where;
        EXPECT_EQ(engine::Canvas::shape(c.screen, c.pixelsPerPoint), c.shape) << where;
    }
    // Where the floor bites the canvas is smaller than the reference across and keeps the other side.
    const glm::vec2 upright = engine::Canvas::size({390, 844});
    EXPECT_LT(upright.x, engine::Canvas::kPortraitReferenceSize.x);
    EXPECT_GT(upright.y, engine::Canvas::kPortraitReferenceSize.y);
    const glm::vec2 sideways = engine::Canvas::size({844, 390});
    EXPECT_LT(sideways.y, engine::Canvas::kReferenceSize.y);
    EXPECT_GT(sideways.x, engine::Canvas::kReferenceSize.x);
}

// A menu panel in the top right corner with a stretched button and a scaled badge, on screens of two
// shapes other than the reference.
class UiLayoutTest : public ui_test::UiFixture {
  protected:
    UiLayoutTest() {
        engine::Object& menu = canvas("Menu");
        engine::Object& panel = element(menu, "Panel", {1, 1}, {800, 600}, {-100, -50});
        engine::Object& ok = element(panel, "OK", {0, 0}, {-100, 200}, {0, 40}, {0.5f, 0});
        ok.getComponent<engine::UiRect>()->anchorMax = {1, 0};
        engine::Object& label = engine_->createObject("Text", &ok);  // no rect: covers its parent
        label.addComponent<engine::Label>();
        engine::Object& badge = element(panel, "Badge", {0.5f, 0.5f}, {100, 100});
        badge.transform().setLocalScale(2.0f);
        element(badge, "Dot", {1, 1}, {10, 10});
    }

    std::optional<Rect> rectOf(const std::string& path) {
        return UiScene::screenRect(*engine_->findByPath(path));
    }
};

TEST_F(UiLayoutTest, ElementsFollowTheirAnchorsPivotsAndScales) {
    const struct {
        glm::vec2 screen;
        const char* path;
        Rect rect;
    } cases[] = {
        // 2048 × 1024: the canvas is 4096 × 2048 reference units at half a pixel each.
        {{2048, 1024}, "Menu", {{0, 0}, {2048, 1024}}},
        {{2048, 1024}, "Menu/Panel", {{1598, 699}, {400, 300}}},
        {{2048, 1024}, "Menu/Panel/OK", {{1623, 719}, {350, 100}}},
        {{2048, 1024}, "Menu/Panel/OK/Text", {{1623, 719}, {350, 100}}},
        {{2048, 1024}, "Menu/Panel/Badge", {{1748, 799}, {100, 100}}},
        {{2048, 1024}, "Menu/Panel/Badge/Dot", {{1838, 889}, {10, 10}}},
        // 768 × 2732, upright: 1536 × 5464 units; the panel keeps to the top right corner.
        {{768, 2732}, "Menu/Panel", {{318, 2407}, {400, 300}}},
        {{768, 2732}, "Menu/Panel/OK", {{343, 2427}, {350, 100}}},
    };
    for (const auto& c : cases) {
        engine_->input().setScreenSize(c.screen);
        EXPECT_EQ(rectOf(c.path), c.rect)
            << c.path << " on " << c.screen.x << "x" << c.screen.y << "\n  gave " << show(rectOf(c.path));
    }
}

TEST_F(UiLayoutTest, MovingTheTransformMovesThePanelAndScaleZeroKeepsChildrenFinite) {
    engine_->input().setScreenSize({2048, 1024});
    engine::Object& panel = *engine_->findByPath("Menu/Panel");
    panel.transform().setLocalPosition({-100, -1000, 35});  // z plays no part
    EXPECT_EQ(rectOf("Menu/Panel"), (Rect{{1598, 224}, {400, 300}}));
    panel.transform().setLocalScale(0.0f);
    // The panel shrinks into its pivot, its top right corner, and so does everything in it.
    EXPECT_EQ(rectOf("Menu/Panel/Badge/Dot"), (Rect{{1998, 524}, {0, 0}}));
}

// The panel of the fixture takes the bottom of an upright screen instead of its top right corner.
TEST_F(UiLayoutTest, APortraitRectPlacesAnElementOnUprightScreensOnly) {
    engine::Object& panel = *engine_->findByPath("Menu/Panel");
    auto& upright = panel.addComponent<engine::PortraitRect>();
    upright.anchorMin = {0, 0};
    upright.anchorMax = {1, 0};
    upright.pivot = {0.5f, 0};
    upright.size = {-100, 600};
    upright.offset = {100, 50};  // cancels the landscape position (-100, -50)

    // Sideways it changes nothing.
    engine_->input().setScreenSize({2048, 1024});
    EXPECT_EQ(rectOf("Menu/Panel"), (Rect{{1598, 699}, {400, 300}}));

    // 768 × 1366: 1536 × 2732 units at half a pixel. The panel spans the width less 100 units; what is
    // inside it follows its new size.
    engine_->input().setScreenSize({768, 1366});
    EXPECT_EQ(rectOf("Menu/Panel"), (Rect{{25, 0}, {718, 300}}));
    EXPECT_EQ(rectOf("Menu/Panel/OK"), (Rect{{50, 20}, {668, 100}}));

    // A timeline that slides the panel down by 1000 units slides it in the upright layout too.
    panel.transform().setLocalPosition({-100, -1050, 0});
    EXPECT_EQ(rectOf("Menu/Panel"), (Rect{{25, -500}, {718, 300}}));
    panel.transform().setLocalPosition({-100, -50, 0});

    // Switched off, the landscape rect counts on the upright screen as well.
    upright.setEnabled(false);
    EXPECT_EQ(rectOf("Menu/Panel"), (Rect{{318, 1041}, {400, 300}}));
}

// An element with a rect for each phone shape takes the one of the screen's shape, and only that one.
TEST_F(UiLayoutTest, AShortRectPlacesAnElementOnLowScreensOnly) {
    engine::Object& panel = *engine_->findByPath("Menu/Panel");
    auto& upright = panel.addComponent<engine::PortraitRect>();
    upright.size = {1000, 100};
    auto& low = panel.addComponent<engine::ShortRect>();
    low.anchorMin = low.anchorMax = {0, 0};
    low.pivot = {0, 0};
    low.size = {600, 450};
    low.offset = {100, 50};  // cancels the landscape position (-100, -50)

    const struct {
        glm::vec2 screen;
        float pixelsPerPoint;
        Rect rect;
    } cases[] = {
        {{2048, 1024}, 1.0f, {{1598, 699}, {400, 300}}},   // landscape: the UiRect
        {{4096, 2048}, 2.0f, {{3196, 1398}, {800, 600}}},  // the same screen at twice the density
        // 1500 × 450 CSS pixels: too low for the reference, so 150 units are 44 pixels.
        {{1500, 450}, 1.0f, {{0, 0}, {176, 132}}},
        {{3000, 900}, 2.0f, {{0, 0}, {352, 264}}},
        {{768, 1366}, 1.0f, {{84, 633}, {500, 50}}},  // upright: the PortraitRect
    };
    for (const auto& c : cases) {
        engine_->input().setScreenSize(c.screen);
        engine_->input().setPixelsPerPoint(c.pixelsPerPoint);
        EXPECT_EQ(rectOf("Menu/Panel"), c.rect)
            << c.screen.x << "x" << c.screen.y << " gave " << show(rectOf("Menu/Panel"));
    }
}

TEST_F(UiLayoutTest, AListStacksAnEntryByItsPortraitHeightOnUprightScreens) {
    engine::Object& list = element(*engine_->findByPath("Menu"), "List", {0, 1}, {600, 0}, {0, 0}, {0, 1});
    list.addComponent<engine::VerticalLayout>();
    element(list, "a", {0.5f, 0}, {500, 100});
    element(list, "b", {0.5f, 0}, {500, 100});
    auto& tall = engine_->findByPath("Menu/List/a")->addComponent<engine::PortraitRect>();
    tall.anchorMin = tall.anchorMax = {0.5f, 0};
    tall.size = {500, 300};

    engine_->input().setScreenSize({2732, 2048});
    EXPECT_EQ(rectOf("Menu/List/b"), (Rect{{50, 2048 - 200}, {500, 100}}));
    EXPECT_EQ(rectOf("Menu/List")->size.y, 200.0f);

    engine_->input().setScreenSize({1536, 2732});  // the upright reference: units are pixels
    EXPECT_EQ(rectOf("Menu/List/a"), (Rect{{50, 2732 - 300}, {500, 300}}));
    EXPECT_EQ(rectOf("Menu/List/b"), (Rect{{50, 2732 - 400}, {500, 100}}));
    EXPECT_EQ(rectOf("Menu/List")->size.y, 400.0f);
}

TEST_F(UiLayoutTest, ObjectsOutsideACanvasHaveNoRect) {
    engine::Object& loose = engine_->createObject("Loose");
    element(loose, "Child", {0, 0}, {10, 10});
    EXPECT_FALSE(UiScene::screenRect(loose));
    EXPECT_FALSE(UiScene::screenRect(*engine_->findByPath("Loose/Child")));
    engine_->input().setScreenSize({0, 0});
    EXPECT_FALSE(rectOf("Menu/Panel"));
    EXPECT_TRUE(UiScene::elements(*engine_).empty());
}

TEST_F(UiLayoutTest, AVerticalLayoutStacksActiveChildrenAndTakesTheirHeight) {
    engine::Object& list = element(*engine_->findByPath("Menu"), "List", {0, 1}, {600, 0}, {0, 0}, {0, 1});
    auto& layout = list.addComponent<engine::VerticalLayout>();
    layout.spacing = 10;
    layout.padding = 20;
    for (const char* name : {"a", "b", "c", "d"}) {
        // Their own vertical anchors and positions give way to the stack.
        element(list, name, {0.5f, 0}, {500, 100}, {0, 777}, {0.5f, 0.5f});
    }
    engine_->findByPath("Menu/List/b")->setActive(false);
    engine_->findByPath("Menu/List/d")->transform().setLocalScale(0.5f);
    const struct {
        const char* path;
        Rect rect;
    } cases[] = {
        // Reference screen: units are pixels. a: top 20 below the list's top, 2048.
        {"Menu/List", {{0, 2048 - 310}, {600, 310}}},
        {"Menu/List/a", {{50, 2028 - 100}, {500, 100}}},
        {"Menu/List/c", {{50, 2028 - 110 - 100}, {500, 100}}},
        // Half scale: half as high and half as wide, centred where its pivot is.
        {"Menu/List/d", {{175, 2028 - 220 - 50}, {250, 50}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rectOf(c.path), c.rect) << c.path << "\n  gave " << show(rectOf(c.path));
    }
    // A removed entry closes up at once, though the object lingers until the frame ends.
    engine_->destroy(*engine_->findByPath("Menu/List/a"));
    EXPECT_EQ(rectOf("Menu/List")->size.y, 200.0f);
}

// Two canvases and elements in every state a button can be in, on a 2048 × 1024 screen (half a pixel
// per reference unit, the canvas 4096 × 2048).
class UiHitTest : public UiLayoutTest {
  protected:
    UiHitTest() {
        engine_->input().setScreenSize({2048, 1024});
        engine::Object& panel = *engine_->findByPath("Menu/Panel");
        panel.addComponent<engine::Image>();
        engine_->findByPath("Menu/Panel/OK")->addComponent<engine::Image>();
        engine::Object& ok = *engine_->findByPath("Menu/Panel/OK");
        ok.addComponent<engine::Button>().onClick().add([this] { clicks.push_back("OK"); });
        engine_->findByPath("Menu/Panel/Badge")->addComponent<engine::Image>();
        engine_->findByPath("Menu")->getComponent<engine::Canvas>()->sortOrder = 1;

        // Later in the scene but sorted below the menu.
        engine::Object& hud = canvas("Hud", 0);
        button(hud, "Pause", {1, 1}, {400, 400});
        button(hud, "A", {0, 0}, {400, 200}, {100, 100});
        button(hud, "B", {0, 0}, {400, 200}, {300, 100});
        button(hud, "Off", {0, 0}, {400, 200}, {100, 500}).setActive(false);
        button(hud, "Disabled", {0, 0}, {400, 200}, {600, 500})
            .getComponent<engine::Button>()
            ->setEnabled(false);
        engine::Object& faded = engine_->createObject("Faded", &hud);
        faded.addComponent<engine::FadeGroup>().setAlpha(0.0f);
        button(faded, "Ghost", {0, 0}, {400, 200}, {1100, 500});

        engine::Object& hidden = canvas("Hidden", 5);
        hidden.getComponent<engine::Canvas>()->setEnabled(false);
        button(hidden, "Cover", {0.5f, 0.5f}, {4096, 2048});
    }

    std::string buttonAt(glm::vec2 point) {
        engine::Button* b = UiPointer::buttonAt(*engine_, point);
        return b ? b->object().name() : "";
    }
};

TEST_F(UiHitTest, TheTopmostTargetTakesThePoint) {
    const struct {
        glm::vec2 point;
        const char* button;
        bool overUi;
    } cases[] = {
        {{100, 100}, "A", true},
        {{200, 100}, "B", true},  // A and B overlap: the later sibling is drawn on top
        {{350, 150}, "B", true},  // edges belong to the rect
        {{400, 100}, "", false},
        {{150, 300}, "", false},    // "Off" is switched off
        {{400, 300}, "", true},     // "Disabled" takes no tap but keeps it from the scene
        {{650, 300}, "", false},    // "Ghost" is faded out
        {{1700, 760}, "OK", true},  // on OK's label, which is no target: OK's image is
        // Pictures that are only decoration leave the finger to the game, and keep it from what they cover.
        {{1800, 810}, "", false},       // the badge lies over OK
        {{1900, 900}, "", false},       // the menu's panel is sorted over the pause button
        {{2000, 1000}, "Pause", true},  // beside the panel
        {{1598, 699}, "", false},
        {{1000, 500}, "", false},  // "Cover" is on a hidden canvas
        {{-10, 100}, "", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(buttonAt(c.point), c.button) << c.point.x << ", " << c.point.y;
        EXPECT_EQ(UiPointer::isOverUi(*engine_, c.point), c.overUi) << c.point.x << ", " << c.point.y;
    }
}

TEST_F(UiHitTest, ATapClicksTheButtonUnderThePointOnly) {
    EXPECT_TRUE(UiPointer::tap(*engine_, {200, 100}));
    EXPECT_FALSE(UiPointer::tap(*engine_, {400, 300}));
    EXPECT_FALSE(UiPointer::tap(*engine_, {1800, 810}));
    EXPECT_TRUE(UiPointer::tap(*engine_, {1700, 760}));
    EXPECT_EQ(clicks, (std::vector<std::string>{"B", "OK"}));

    // Switching things on and off changes the answer at once: nothing is kept between calls.
    engine_->findByPath("Hidden")->getComponent<engine::Canvas>()->setEnabled(true);
    EXPECT_EQ(buttonAt({200, 100}), "Cover");
    engine_->findByPath("Hidden")->setActive(false);
    engine_->findByPath("Hud/Faded")->getComponent<engine::FadeGroup>()->setAlpha(0.01f);
    EXPECT_EQ(buttonAt({650, 300}), "Ghost");
    engine_->findByPath("Menu/Panel")->getComponent<engine::Image>()->setEnabled(false);
    EXPECT_EQ(buttonAt({1900, 900}), "Pause");
}

TEST_F(UiHitTest, DrawOrderPutsHigherSortOrdersLastAndParentsBeforeChildren) {
    std::vector<std::string> order;
    for (const engine::UiElement& e : UiScene::elements(*engine_)) {
        order.push_back(e.object->path());
    }
    EXPECT_EQ(order,
              (std::vector<std::string>{"Hud", "Hud/Pause", "Hud/A", "Hud/B", "Hud/Disabled", "Hud/Faded",
                                        "Hud/Faded/Ghost", "Menu", "Menu/Panel", "Menu/Panel/OK",
                                        "Menu/Panel/OK/Text", "Menu/Panel/Badge", "Menu/Panel/Badge/Dot"}));
}

}  // namespace
