/*
 * Drives a scroll view whose content is a vertical list of buttons and checks what shows, what can
 * be tapped and how a finger moves it. Tests set a normalized position, 1 for the top and 0 for
 * the bottom, or route touches through UiInput, then read back screen rects, the button at a point
 * and the clicks recorded by the fixture. Two longer tests scroll step by step and compare the
 * rows laid out, or the rows that have made their parts, with those that meet the window. The last
 * one covers the rule on which object may be the content.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "UiFixture.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiPointer.h"
#include "platform/ui/UiScene.h"
#include "platform/ui/VerticalLayout.h"

using engine::Touch;
using engine::TouchPhase;

namespace {

// On the reference screen (a pixel per unit): a window 600 × 1000 from y 524 to 1524 onto a list of
// five entries 300 high, 10 apart, inside 20 of padding: 1580 high, 580 more than the window shows.
class ScrollViewTest : public ui_test::UiFixture {
  protected:
    // y grows upwards. The window is 1000 high around y 1024, so its top is 1024 + 500 and rows
    // are measured downwards from here.
    static constexpr float kWindowTop = 1524.0f;

    ScrollViewTest() {
        engine::Object& menu = canvas("Menu");
        engine::Object& window = image(menu, "Scroll", {0.5f, 0.5f}, {600, 1000});
        scroll_ = &window.addComponent<engine::ScrollView>();
        list_ = &element(window, "List", {0, 1}, {0, 0}, {0, 0}, {0.5f, 1});
        // Anchored from (0, 1) to (1, 1), the list spans the window's width along its top edge,
        // and with its pivot at the top it grows downwards as rows are added.
        list_->getComponent<engine::UiRect>()->anchorMax = {1, 1};
        auto& layout = list_->addComponent<engine::VerticalLayout>();
        layout.spacing = 10;
        layout.padding = 20;
        // The list has to be a child of the window by now, or setContent() would refuse it.
        scroll_->setContent(list_);
    }

    // The list's height is 40 of padding, 300 a row and 10 between rows: five rows give 40 + 1500
    // + 40 = 1580, two give 650. Rows are named t0, t1 and so on from the top.
    void fill(int entries) {
        for (int i = 0; i < entries; ++i) {
            button(*list_, "t" + std::to_string(i), {0.5f, 0}, {500, 300});
        }
    }

    // An entry without a screen rect gives NAN, which equals nothing, so the comparison that uses
    // it fails.
    float topOf(const std::string& entry) {
        const auto rect = engine::UiScene::screenRect(*list_->findChild(entry));
        return rect ? rect->max().y : NAN;
    }

    std::string buttonAt(glm::vec2 point) {
        engine::Button* b = engine::UiPointer::buttonAt(*engine_, point);
        return b ? b->object().name() : "";
    }

    // The finger id is the same in every call, so successive calls make up one gesture. The caller
    // keeps position and delta in step: a move from y 1354 to 1359 has a delta of 5.
    void finger(TouchPhase phase, glm::vec2 position, glm::vec2 delta = glm::vec2(0.0f)) {
        Touch t;
        t.fingerId = 3;
        t.phase = phase;
        t.position = position;
        t.deltaPosition = delta;
        engine_->service<engine::UiInput>().route({t});
    }

    engine::ScrollView* scroll_;
    engine::Object* list_;
};

TEST_F(ScrollViewTest, ThePositionStaysBetweenBottomAndTop) {
    // Order matters here: NAN is ignored and the position from the case before it, 0.6, stays.
    // Infinity, by contrast, is clamped like any number out of range.
    const std::pair<float, float> cases[] = {{0.25f, 0.25f}, {-0.5f, 0.0f}, {0.0f, 0.0f}, {7.0f, 1.0f},
                                             {0.6f, 0.6f},   {NAN, 0.6f},   {1.0f, 1.0f}, {-INFINITY, 0.0f}};
    for (const auto& [set, got] : cases) {
        scroll_->setVerticalNormalizedPosition(set);
        EXPECT_FLOAT_EQ(scroll_->verticalNormalizedPosition(), got) << set;
    }
}

TEST_F(ScrollViewTest, TheContentShowsTheTopAtOneAndTheBottomAtZero) {
    fill(5);
    // Going from 1 to 0 moves the list up by 580. At 1, t0's top is 1524 - 20 = 1504, and t4's is
    // four steps of 310 lower, at 264. At 0 they are at 2084 and 844, at 0.5 at 1794 and 554.
    const struct {
        float position;
        float firstTop;
        float lastTop;
    } cases[] = {
        {1.0f, kWindowTop - 20, kWindowTop - 20 - 4 * 310},
        {0.0f, kWindowTop + 580 - 20, 524 + 20 + 300},  // the list's bottom at the window's
        {0.5f, kWindowTop + 290 - 20, kWindowTop + 290 - 20 - 4 * 310},
    };
    for (const auto& c : cases) {
        scroll_->setVerticalNormalizedPosition(c.position);
        EXPECT_FLOAT_EQ(topOf("t0"), c.firstTop) << c.position;
        EXPECT_FLOAT_EQ(topOf("t4"), c.lastTop) << c.position;
    }
}

TEST_F(ScrollViewTest, OnlyWhatShowsInTheWindowTakesTaps) {
    fill(5);
    // At the top, t3 (274..574) shows only above the window's bottom at 524; t4 not at all.
    const std::pair<glm::vec2, const char*> cases[] = {
        {{1366, 1354}, "t0"}, {{1366, 550}, "t3"}, {{1366, 500}, ""}, {{1366, 100}, ""}, {{1366, 1200}, ""},
    };
    for (const auto& [point, expected] : cases) {
        EXPECT_EQ(buttonAt(point), expected) << point.y;
    }
    scroll_->setVerticalNormalizedPosition(0.0f);
    // The rows are now 580 higher: t4 covers 544 to 844, so 694 is its middle. y 1600 is over t1
    // (1474 to 1774), in the part cut off by the window's top.
    EXPECT_EQ(buttonAt({1366, 694}), "t4");
    EXPECT_EQ(buttonAt({1366, 1600}), "");  // t0 is above the window now
}

TEST_F(ScrollViewTest, APositionSetBeforeTheListIsFilledHoldsOnceItIs) {
    // The list is empty at this point and has no distance to move, yet the 0 must be remembered
    // and not turned back into 1.
    scroll_->setVerticalNormalizedPosition(0.0f);
    fill(5);
    EXPECT_FLOAT_EQ(topOf("t4"), 524 + 20 + 300);
}

TEST_F(ScrollViewTest, AListShorterThanTheWindowStaysAtTheTop) {
    // Two rows make 650, less than the window's 1000, so neither a position nor a drag may move
    // the list; otherwise it would hang at the window's bottom with a gap above.
    fill(2);
    scroll_->setVerticalNormalizedPosition(0.0f);
    EXPECT_FLOAT_EQ(topOf("t0"), kWindowTop - 20);
    finger(TouchPhase::Began, {1366, 1354});
    finger(TouchPhase::Moved, {1366, 1454}, {0, 100});
    EXPECT_FLOAT_EQ(topOf("t0"), kWindowTop - 20);
}

TEST_F(ScrollViewTest, AFingerDraggingTheListScrollsItAndClicksNothing) {
    fill(5);
    finger(TouchPhase::Began, {1366, 1354});
    finger(TouchPhase::Moved, {1366, 1359}, {0, 5});
    // Five pixels still count as a tap, so the button stays pressed and the list does not move.
    EXPECT_FLOAT_EQ(scroll_->verticalNormalizedPosition(), 1.0f);  // not yet a drag
    EXPECT_TRUE(list_->findChild("t0")->getComponent<engine::Button>()->pressed());
    finger(TouchPhase::Moved, {1366, 1417}, {0, 58});
    // From where the finger came down: 63 of the 580 that the list can move.
    EXPECT_FLOAT_EQ(scroll_->verticalNormalizedPosition(), 1.0f - 63.0f / 580.0f);
    EXPECT_FALSE(list_->findChild("t0")->getComponent<engine::Button>()->pressed());
    // Far more than the 517 left to go, so the position stops at the bottom.
    finger(TouchPhase::Moved, {1366, 2417}, {0, 1000});
    EXPECT_FLOAT_EQ(scroll_->verticalNormalizedPosition(), 0.0f);
    // Turning back takes effect at once: the 300 count from the bottom, not from where the finger
    // overshot. Measured from the touch's start, 63 + 1000 - 300 = 763 would still be past 580 and
    // the list would not move.
    finger(TouchPhase::Moved, {1366, 2117}, {0, -300});
    EXPECT_NEAR(scroll_->verticalNormalizedPosition(), 300.0f / 580.0f, 1e-6);
    finger(TouchPhase::Ended, {1366, 2117});
    EXPECT_TRUE(clicks.empty());
}

TEST_F(ScrollViewTest, AScrollViewThatDoesNotDragLeavesTheFingerToTheButton) {
    fill(5);
    // Either switch alone is enough to stop dragging, so the loop turns both on again before
    // applying one.
    const std::function<void()> switchOff[] = {
        [this] { scroll_->vertical = false; },
        [this] { scroll_->setEnabled(false); },
    };
    for (const auto& off : switchOff) {
        scroll_->vertical = true;
        scroll_->setEnabled(true);
        off();
        clicks.clear();
        finger(TouchPhase::Began, {1366, 1254});
        // Moves 100 pixels, well past what starts a drag in the test above, but from 1254 to 1354
        // it stays on t0 (1204 to 1504), so lifting the finger is a click.
        finger(TouchPhase::Moved, {1366, 1354}, {0, 100});
        finger(TouchPhase::Ended, {1366, 1354});
        EXPECT_FLOAT_EQ(scroll_->verticalNormalizedPosition(), 1.0f);
        EXPECT_EQ(clicks, (std::vector<std::string>{"t0"}));
    }
}

// A long list costs what its window shows: while it scrolls from the top to the bottom, the rows laid
// out (and so drawn and tapped) are exactly those that meet the window, never more than five of its
// 310-unit rows, and nothing on a row out of view is laid out either. Every row is still a button.
TEST_F(ScrollViewTest, OnlyTheRowsInTheWindowAreLaidOutWhileTheListScrolls) {
    // 100 rows make a list 31030 high with 30030 to move, so each of the 40 steps goes about 751
    // units, less than the window's height, and no row is jumped over.
    constexpr int kRows = 100;
    for (int i = 0; i < kRows; ++i) {
        engine::Object& row = button(*list_, "t" + std::to_string(i), {0.5f, 0}, {500, 300});
        image(row, "Picture", {0.5f, 0.5f}, {100, 100});
    }
    const engine::Rect window = *engine::UiScene::screenRect(scroll_->object());
    for (int step = 0; step <= 40; ++step) {
        scroll_->setVerticalNormalizedPosition(1.0f - static_cast<float>(step) / 40.0f);
        std::set<std::string> laidOut;
        int pictures = 0;
        for (const engine::UiElement& e : engine::UiScene::elements(*engine_)) {
            if (e.object->parent() == list_) {
                laidOut.insert(e.object->name());
            } else if (e.object->name() == "Picture") {
                // Relies on elements() giving a row before what is on it: the picture's parent
                // must already be in the set.
                EXPECT_TRUE(laidOut.count(e.object->parent()->name())) << e.object->path();
                ++pictures;
            }
        }
        std::set<std::string> inWindow;
        for (const auto& row : list_->children()) {
            const engine::Rect r = *engine::UiScene::screenRect(*row);
            // Touching counts as meeting: a row whose edge lies exactly on the window's edge is
            // expected to be laid out.
            if (r.max().y >= window.min.y && r.min.y <= window.max().y) {
                inWindow.insert(row->name());
            }
        }
        SCOPED_TRACE(step);
        EXPECT_EQ(laidOut, inWindow);
        EXPECT_GE(laidOut.size(), 3u);
        EXPECT_LE(laidOut.size(), 5u);
        EXPECT_EQ(pictures, static_cast<int>(laidOut.size()));
    }
    // Five rows and their pictures make ten elements, while laying out the whole list would give
    // at least 200.
    EXPECT_TRUE(engine::UiScene::elements(*engine_).size() < 20u);
    EXPECT_EQ(buttonAt({1366, 694}), "t" + std::to_string(kRows - 1));
    // t0 is far above the window here. A press by object, unlike a tap at a point, still reaches
    // it, and the empty string means it went through.
    EXPECT_EQ(engine::UiPointer::press(*list_->findChild("t0")), "");
    EXPECT_EQ(clicks.back(), "t0");
}

// A row's picture, made once the row is needed.
class PictureLater : public engine::LaterParts {
  public:
    // One instance serves all the rows and is const, so it can keep nothing about a row: what it
    // makes hangs on the row passed in.
    void make(engine::Object& row) const override {
        engine::Object& picture = row.engine().createObject("Picture", &row);
        picture.addComponent<engine::UiRect>().size = {100, 100};
        picture.addComponent<engine::Image>();
    }
};

// Rows that make their parts later get them as they scroll into view, and keep them; a row never seen
// makes none until it is looked up by name.
TEST_F(ScrollViewTest, ARowMakesItsPartsWhenItFirstComesIntoView) {
    constexpr int kRows = 60;
    const auto later = std::make_shared<const PictureLater>();
    for (int i = 0; i < kRows; ++i) {
        button(*list_, "t" + std::to_string(i), {0.5f, 0}, {500, 300}).setLaterParts(later);
    }
    const engine::Rect window = *engine::UiScene::screenRect(scroll_->object());
    // Kept across the steps, so it grows to hold the rows that have met the window so far,
    // including those scrolled out again.
    std::set<std::string> seen;
    for (int step = 0; step <= 10; ++step) {
        // Each step moves 0.025 of 17630, about 441 units, and the last stops at 0.75, so the
        // lower rows never come into view.
        scroll_->setVerticalNormalizedPosition(1.0f - 0.025f * static_cast<float>(step));
        int pictures = 0;
        for (const engine::UiElement& e : engine::UiScene::elements(*engine_)) {
            pictures += e.object->name() == "Picture" ? 1 : 0;
        }
        for (const auto& row : list_->children()) {
            const engine::Rect r = *engine::UiScene::screenRect(*row);
            if (r.max().y >= window.min.y && r.min.y <= window.max().y) {
                seen.insert(row->name());
            }
        }
        std::set<std::string> made;
        for (const auto& row : list_->children()) {
            if (!row->partsToCome()) {
                // Exactly one child: coming into view again must not make a second picture.
                EXPECT_EQ(row->children().size(), 1u) << row->name();
                made.insert(row->name());
            }
        }
        SCOPED_TRACE(step);
        // Equality works both ways: a row seen earlier keeps its parts, and a row not yet seen has
        // made none.
        EXPECT_EQ(made, seen);
        EXPECT_GE(pictures, 3);
        EXPECT_LE(pictures, 5);
    }
    // Guards what follows, which needs the last row to be one that was never in view. By the end
    // t0 to t17 have been, 18 of 60.
    ASSERT_LT(seen.size(), static_cast<std::size_t>(kRows / 2));
    engine::Object& unseen = *list_->findChild("t" + std::to_string(kRows - 1));
    EXPECT_TRUE(unseen.partsToCome());
    // Looking inside the row by name is what makes its parts; finding the row itself in the list
    // did not.
    EXPECT_NE(unseen.findChild("Picture"), nullptr);
    EXPECT_FALSE(unseen.partsToCome());
    EXPECT_EQ(unseen.children().size(), 1u);
}

TEST_F(ScrollViewTest, TheContentMustBeAChildOfTheScrollView) {
    engine::Object& elsewhere = engine_->createObject("Elsewhere");
    scroll_->setContent(&elsewhere);
    // A refused content leaves the earlier one in place.
    EXPECT_EQ(scroll_->content(), list_);
    EXPECT_NE(logged(engine::LogLevel::Error).find("the content must be a child of the scroll view"),
              std::string::npos);

    // The same rule holds for a scene file: "Other" exists and can be found, but it is a root
    // object beside the canvas, not a child of "Scroll". The message then also names the component
    // and the field.
    assets_.write("scenes/Bad.json",
                  R"({"objects": [{"name": "Other"}, {"name": "Canvas", "components": [{"type": "Canvas"}],
        "children": [{"name": "Scroll", "components": [{"type": "ScrollView", "content": "Other"}]}]}]})");
    engine_->loadScene("Bad");
    EXPECT_NE(logged(engine::LogLevel::Error)
                  .find("(ScrollView): field 'content': the content must be a child of the scroll view"),
              std::string::npos);
}

}  // namespace
