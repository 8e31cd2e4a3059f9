#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/Console.h"
#include "app/GameComponents.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiPointer.h"
#include "platform/ui/UiScene.h"
#include "support/TestEngine.h"

using engine::Json;
using engine::Rect;

namespace {

// The shortest side a finger can hit without care, in pixels of a phone at its 1× size.
constexpr float kFingerPixels = 44.0f;

const char* const kOpenMenu[] = {"press MenuOpenCanvas/KnotMenuOpenButton", "step 60"};

struct Screen {
    const char* name;
    std::vector<std::string> commands;
};

// Names the screen in test listings instead of dumping its bytes.
void PrintTo(const Screen& screen, std::ostream* out) {
    *out << screen.name;
}

std::vector<std::string> menuThen(std::vector<std::string> more) {
    std::vector<std::string> commands(std::begin(kOpenMenu), std::end(kOpenMenu));
    commands.insert(commands.end(), more.begin(), more.end());
    return commands;
}

// Every screen a player reaches, each from a fresh start of the shipped room.
std::vector<Screen> screens() {
    const std::string looks = "press MenuCanvas/MenuPanel/LooksButton";
    return {
        {"play", {}},
        {"records", {"press Canvas/DetailsButton", "step 40"}},
        {"finish", {"call GameController GameController Finish", "step 400"}},
        {"categories", menuThen({})},
        {"toy list",
         menuThen({"press \"MenuCanvas/MenuPanel/ListView/KnotsContainer/3 pieces\"", "step 60"})},
        {"language", menuThen({"press MenuCanvas/MenuPanel/LanguageButton", "step 40"})},
        {"description", menuThen({"press MenuCanvas/MenuPanel/InfoButton", "step 40"})},
        {"looks: room", menuThen({looks, "step 30"})},
        {"looks: light", menuThen({looks, "step 30", "press AlmenuCanvas/Tabs/Button3", "step 20"})},
        {"looks: colours", menuThen({looks, "step 30", "press AlmenuCanvas/Tabs/Button0", "step 20"})},
    };
}

bool inside(const Rect& inner, const Rect& outer) {
    const float slack = 0.5f;  // rounding of the layout's float sums
    return inner.min.x >= outer.min.x - slack && inner.min.y >= outer.min.y - slack &&
           inner.max().x <= outer.max().x + slack && inner.max().y <= outer.max().y + slack;
}

std::string show(const Rect& r) {
    std::ostringstream out;
    out << "(" << r.min.x << ", " << r.min.y << ") size (" << r.size.x << ", " << r.size.y << ")";
    return out.str();
}

// What the player can see and touch on one screen at one window size.
class ScreenCheck {
  public:
    ScreenCheck(engine::Engine& engine, glm::vec2 size) : engine_(engine), size_(size) {
        engine_.input().setScreenSize(size);
        elements_ = engine::UiScene::elements(engine_);
    }

    // The buttons a tap reaches, with the part of each that shows.
    std::vector<std::pair<const engine::UiElement*, Rect>> reachableButtons() const {
        std::vector<std::pair<const engine::UiElement*, Rect>> out;
        for (const engine::UiElement& e : elements_) {
            const auto* button = e.object->getComponent<engine::Button>();
            const Rect shown = e.rect.intersection(e.clip);
            if (!button || shown.size.x <= 0.0f || shown.size.y <= 0.0f) {
                continue;
            }
            if (engine::UiPointer::buttonAt(engine_, shown.min + shown.size * 0.5f) == button) {
                out.emplace_back(&e, shown);
            }
        }
        return out;
    }

    std::vector<const engine::UiElement*> shownTexts() const {
        std::vector<const engine::UiElement*> out;
        for (const engine::UiElement& e : elements_) {
            const auto* label = e.object->getComponent<engine::Label>();
            const Rect shown = e.rect.intersection(e.clip);
            if (label && !label->text().empty() && e.alpha > 0.0f && shown.size.x > 0.0f &&
                shown.size.y > 0.0f) {
                out.push_back(&e);
            }
        }
        return out;
    }

    Rect screen() const { return {{0.0f, 0.0f}, size_}; }

  private:
    engine::Engine& engine_;
    glm::vec2 size_;
    std::vector<engine::UiElement> elements_;
};

bool under(const engine::Object& object, const engine::Object& ancestor) {
    for (const engine::Object* o = &object; o; o = o->parent()) {
        if (o == &ancestor) {
            return true;
        }
    }
    return false;
}

// True when `upper` sits on a panel of its own that covers `area` of `lower`, as a dialog's buttons
// lie over the menu it opens from.
bool onPanelOver(const engine::Object& upper, const engine::Object& lower, const Rect& area) {
    for (const engine::Object* panel = upper.parent(); panel; panel = panel->parent()) {
        if (under(lower, *panel)) {
            return false;
        }
        const std::optional<Rect> rect = engine::UiScene::screenRect(*panel);
        if (panel->getComponent<engine::Image>() && rect && inside(area, *rect)) {
            return true;
        }
    }
    return false;
}

class RoomLayout : public ::testing::TestWithParam<Screen> {
  protected:
    RoomLayout() : console_(*engine_, {}) {
        registerGameComponents(engine_->registry());
        engine_->loadScene("Menu");
        run("step 200");  // past the start animation and the welcome
        for (const std::string& command : GetParam().commands) {
            run(command);
        }
    }

    void run(const std::string& line) {
        const Json reply = Json::parse(console_.execute(line));
        ASSERT_FALSE(reply.contains("error")) << line << " → " << reply.dump();
    }

    testing_support::TestEngine engine_;
    Console console_;
};

// Phones held upright (16:9 at 1×, 19.5:9 at 2×) and a tablet held upright.
const glm::vec2 kUpright[] = {{480, 900}, {900, 1950}, {768, 1024}};
// The same devices held sideways, and the landscape shapes the room was first laid out for.
const glm::vec2 kSideways[] = {{900, 480}, {1950, 900}, {1024, 768}, {1600, 900}};

std::string sizeName(glm::vec2 size) {
    return std::to_string(int(size.x)) + "x" + std::to_string(int(size.y));
}

// Every button a tap reaches is whole on the screen and overlaps no other one; upright, each is big
// enough for a finger.
TEST_P(RoomLayout, EveryButtonIsWholeAndApartAndUprightBigEnoughForAFinger) {
    auto check = [&](glm::vec2 size, bool upright) {
        const ScreenCheck screen(*engine_, size);
        const auto buttons = screen.reachableButtons();
        EXPECT_FALSE(buttons.empty()) << sizeName(size);
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            const auto& [element, shown] = buttons[i];
            const std::string where = sizeName(size) + " " + element->object->path() + " " + show(shown);
            const bool scrolled = !inside(element->rect, element->clip);  // a list entry half out of view
            EXPECT_TRUE(inside(shown, screen.screen())) << where << " leaves the screen";
            if (upright && !scrolled) {
                EXPECT_GE(std::min(shown.size.x, shown.size.y), kFingerPixels) << where << " is too small";
            }
            for (std::size_t j = i + 1; j < buttons.size(); ++j) {
                const Rect common = shown.intersection(buttons[j].second);
                EXPECT_FALSE(common.size.x > 0.5f && common.size.y > 0.5f &&
                             !onPanelOver(*buttons[j].first->object, *element->object, common))
                    << where << " overlaps " << buttons[j].first->object->path() << " "
                    << show(buttons[j].second);
            }
        }
    };
    for (const glm::vec2 size : kUpright) {
        check(size, true);
    }
    for (const glm::vec2 size : kSideways) {
        check(size, false);
    }
}

// Held upright, every text stands at least as large as the same device shows it held sideways, and
// none is cut by the edge of the screen.
TEST_P(RoomLayout, UprightEveryTextIsAtLeastAsLargeAsSidewaysAndOnTheScreen) {
    for (const glm::vec2 size : kUpright) {
        const float sideways = engine::Canvas::scaleFactor({size.y, size.x});
        const ScreenCheck screen(*engine_, size);
        const auto texts = screen.shownTexts();
        EXPECT_FALSE(texts.empty()) << sizeName(size);
        for (const engine::UiElement* text : texts) {
            const std::string where = sizeName(size) + " " + text->object->path();
            const float fontSize = text->object->getComponent<engine::Label>()->fontSize;
            EXPECT_GE(fontSize * text->pixelsPerUnit, fontSize * sideways * 0.999f) << where;
            EXPECT_TRUE(inside(text->rect.intersection(text->clip), screen.screen()))
                << where << " " << show(text->rect) << " is cut by the screen's edge";
        }
    }
}

// The labels of the buttons standing in one column (the same left edge and width) share one font size,
// so that a column reads as one, whatever the length of each text.
TEST_P(RoomLayout, ButtonsOfOneColumnShareTheirLabelsFontSize) {
    for (const glm::vec2 size : {glm::vec2(1950, 900), glm::vec2(900, 1950)}) {
        const ScreenCheck screen(*engine_, size);
        std::map<std::pair<int, int>, std::vector<std::pair<std::string, float>>> columns;
        for (const auto& [element, shown] : screen.reachableButtons()) {
            for (const auto& child : element->object->children()) {
                if (const auto* label = child->getComponent<engine::Label>();
                    label && !label->text().empty()) {
                    const std::pair<int, int> column{int(std::lround(element->rect.min.x)),
                                                     int(std::lround(element->rect.size.x))};
                    columns[column].emplace_back(element->object->path(), label->fontSize);
                    break;
                }
            }
        }
        for (const auto& [column, labels] : columns) {
            for (const auto& [path, fontSize] : labels) {
                EXPECT_EQ(fontSize, labels.front().second)
                    << sizeName(size) << " " << path << " beside " << labels.front().first;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, RoomLayout, ::testing::ValuesIn(screens()),
                         [](const ::testing::TestParamInfo<Screen>& param) {
                             std::string name;
                             for (const char c : std::string(param.param.name)) {
                                 if (std::isalnum(static_cast<unsigned char>(c))) {
                                     name += c;
                                 }
                             }
                             return name;
                         });

}  // namespace
