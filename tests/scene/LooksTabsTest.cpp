#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiPointer.h"
#include "platform/ui/UiScene.h"
#include "scene/AlmenuControl.h"

using scene_testing::SceneFixture;

namespace {

// The looks' three tabs, by the key of their label, and the sub-panel each one opens.
const std::map<std::string, std::string> kPanelOfTab = {
    {"looks.room", "AlmenuCanvas/FoPanel"},
    {"looks.light", "AlmenuCanvas/SliderPanel"},
    {"looks.colours", "AlmenuCanvas/GuiPanel"},
};

struct Tab {
    std::string key;
    engine::Rect rect;
};

const std::string& labelKey(const engine::Object& object) {
    const engine::Object* text = object.children().front().get();
    return text->getComponent<engine::Label>()->key;
}

// The shipped looks, opened over the room on a screen of the given shape, as the menu's button opens them.
class LooksTabs : public ::testing::TestWithParam<glm::vec2> {
  protected:
    LooksTabs() {
        scene_testing::registerAll(room_.engine());
        room_.engine().input().setScreenSize(GetParam());
        EXPECT_TRUE(room_.engine().loadScene("Menu"));
        room_.step(2);
        room_.engine().find<AlmenuControl>()->open();
        room_.step();
    }

    // The tab buttons a tap reaches now.
    std::vector<Tab> visibleTabs() {
        std::vector<Tab> tabs;
        for (const auto& child : room_.engine().findByPath("AlmenuCanvas/Tabs")->children()) {
            const auto rect = engine::UiScene::screenRect(*child);
            if (!child->activeInHierarchy() || !rect) {
                continue;
            }
            const glm::vec2 middle = rect->min + rect->size * 0.5f;
            EXPECT_EQ(&engine::UiPointer::buttonAt(room_.engine(), middle)->object(), child.get())
                << child->path() << " is shown but a tap does not reach it";
            tabs.push_back({labelKey(*child), *rect});
        }
        return tabs;
    }

    // The one sub-panel shown, by the tab it belongs to; "" when none or several are.
    std::string openPanel() {
        std::string open;
        for (const auto& [tab, path] : kPanelOfTab) {
            if (room_.engine().findByPath(path)->activeInHierarchy()) {
                if (!open.empty()) {
                    return "";
                }
                open = tab;
            }
        }
        return open;
    }

    // After each press: the two other tabs once each, every tab always in its own place, and the open
    // tab's title standing on its panel in the place its button takes when another tab is open.
    void expectBarFor(const std::string& open, std::map<std::string, float>& placeOf) {
        ASSERT_EQ(openPanel(), open);
        const std::vector<Tab> tabs = visibleTabs();
        ASSERT_EQ(tabs.size(), 2u);
        EXPECT_NE(tabs[0].key, tabs[1].key);
        for (const Tab& tab : tabs) {
            EXPECT_NE(tab.key, open);
            EXPECT_EQ(kPanelOfTab.count(tab.key), 1u) << tab.key;
            const float x = tab.rect.min.x + tab.rect.size.x * 0.5f;
            const auto [known, fresh] = placeOf.emplace(tab.key, x);
            EXPECT_NEAR(known->second, x, 0.5f) << tab.key << " moved";
        }
        engine::Object& panel = *room_.engine().findByPath(kPanelOfTab.at(open));
        engine::Object* title = panel.children().front().get();
        ASSERT_EQ(labelKey(*title), open);
        const engine::Rect titleRect = *engine::UiScene::screenRect(*title);
        const engine::Rect panelRect = *engine::UiScene::screenRect(panel);
        EXPECT_NEAR(titleRect.min.y, panelRect.max().y, 0.5f) << "the open tab stands on its panel";
        EXPECT_NEAR(titleRect.size.y, tabs[0].rect.size.y, 0.5f);
        if (const auto known = placeOf.find(open); known != placeOf.end()) {
            EXPECT_NEAR(titleRect.min.x + titleRect.size.x * 0.5f, known->second, 0.5f);
        }
    }

    void pressTab(const std::string& key) {
        for (const auto& child : room_.engine().findByPath("AlmenuCanvas/Tabs")->children()) {
            if (child->activeInHierarchy() && labelKey(*child) == key) {
                const engine::Rect rect = *engine::UiScene::screenRect(*child);
                ASSERT_TRUE(engine::UiPointer::tap(room_.engine(), rect.min + rect.size * 0.5f));
                room_.step();
                return;
            }
        }
        FAIL() << key << " is not shown";
    }

    SceneFixture room_;
};

// Every order of four presses from a fresh opening: each press takes one of the two tabs shown, and
// the bar and the panel follow it, also after the looks are closed and opened again.
TEST_P(LooksTabs, TheBarShowsTheTwoOtherTabsInFixedPlacesAfterEveryOrderOfPresses) {
    const std::vector<std::string> order = {"looks.room", "looks.light", "looks.colours"};
    std::map<std::string, float> placeOf;
    for (int path = 0; path < 16; ++path) {
        SCOPED_TRACE("presses " + std::to_string(path));
        auto* looks = room_.engine().find<AlmenuControl>();
        looks->close();
        looks->open();
        room_.step();
        std::string open = "looks.room";
        expectBarFor(open, placeOf);
        for (int press = 0; press < 4; ++press) {
            std::vector<std::string> others;
            for (const std::string& tab : order) {
                if (tab != open) {
                    others.push_back(tab);
                }
            }
            open = others[(path >> press) & 1];
            pressTab(open);
            expectBarFor(open, placeOf);
        }
    }
    ASSERT_EQ(placeOf.size(), 3u);
    EXPECT_LT(placeOf["looks.room"], placeOf["looks.light"]);
    EXPECT_LT(placeOf["looks.light"], placeOf["looks.colours"]);
}

INSTANTIATE_TEST_SUITE_P(Shapes, LooksTabs,
                         ::testing::Values(glm::vec2(1950.0f, 900.0f), glm::vec2(900.0f, 1950.0f)),
                         [](const ::testing::TestParamInfo<glm::vec2>& screen) {
                             return std::to_string(int(screen.param.x)) + "x" +
                                    std::to_string(int(screen.param.y));
                         });

}  // namespace
