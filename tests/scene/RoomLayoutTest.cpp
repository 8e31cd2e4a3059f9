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

// The shortest side a finger can hit without care, in CSS pixels.
constexpr float kFingerPixels = 44.0f;

// A window: its size in pixels and how many of them make a CSS pixel.
struct Window {
    glm::vec2 pixels;
    float pixelsPerPoint = 1.0f;
};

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
        {"leave", {"press Canvas/kilepesButton", "step 40"}},
        {"finish", {"call GameController GameController Finish", "step 400"}},
        {"categories", menuThen({})},
        {"toy list",
         menuThen({"press \"MenuCanvas/MenuPanel/ListView/KnotsContainer/3 pieces\"", "step 60"})},
        {"language", menuThen({"press MenuCanvas/MenuPanel/LanguageButton", "step 40"})},
        {"description", menuThen({"press MenuCanvas/MenuPanel/InfoButton", "step 40"})},
        {"settings", menuThen({"press MenuCanvas/MenuPanel/SettingsButton", "step 40"})},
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

bool under(const engine::Object& object, const engine::Object& ancestor) {
    for (const engine::Object* o = &object; o; o = o->parent()) {
        if (o == &ancestor) {
            return true;
        }
    }
    return false;
}

// What the player can see and touch on one screen at one window size.
class ScreenCheck {
  public:
    ScreenCheck(engine::Engine& engine, Window window) : engine_(engine), size_(window.pixels) {
        engine_.input().setScreenSize(window.pixels);
        engine_.input().setPixelsPerPoint(window.pixelsPerPoint);
        elements_ = engine::UiScene::elements(engine_);
    }

    // The part of an element that the scroll views it is in let show. The screen's edge cuts nothing
    // here, so that an element hanging off the screen counts whole.
    Rect shownPart(const engine::UiElement& e) const {
        return e.clip == screen() ? e.rect : e.rect.intersection(e.clip);
    }

    // The buttons a tap reaches on the screen, with the part of each that shows.
    std::vector<std::pair<const engine::UiElement*, Rect>> reachableButtons() const {
        std::vector<std::pair<const engine::UiElement*, Rect>> out;
        for (const engine::UiElement& e : elements_) {
            const auto* button = e.object->getComponent<engine::Button>();
            const Rect shown = shownPart(e);
            const Rect onScreen = shown.intersection(screen());
            if (!button || onScreen.size.x <= 0.0f || onScreen.size.y <= 0.0f) {
                continue;
            }
            if (engine::UiPointer::buttonAt(engine_, onScreen.min + onScreen.size * 0.5f) == button) {
                out.emplace_back(&e, shown);
            }
        }
        return out;
    }

    const engine::UiElement* elementOf(const engine::Object& object) const {
        for (const engine::UiElement& e : elements_) {
            if (e.object == &object) {
                return &e;
            }
        }
        return nullptr;
    }

    // Where in the draw order an element stands: later ones are drawn over earlier ones.
    std::size_t drawIndex(const engine::UiElement* element) const {
        return static_cast<std::size_t>(element - elements_.data());
    }

    std::vector<const engine::UiElement*> shownTexts() const {
        std::vector<const engine::UiElement*> out;
        for (const engine::UiElement& e : elements_) {
            const auto* label = e.object->getComponent<engine::Label>();
            const Rect shown = shownPart(e).intersection(screen());
            if (label && label->enabled() && !label->text().empty() && e.alpha > 0.0f &&
                shown.size.x > 0.0f && shown.size.y > 0.0f) {
                out.push_back(&e);
            }
        }
        return out;
    }

    // True when a picture drawn later than the element, and not part of it, covers it whole: the
    // element is behind a panel or a dimming backdrop and nothing on that panel can cover it in part.
    bool behindAPanel(const engine::UiElement* element) const {
        const Rect shown = shownPart(*element);
        for (std::size_t i = drawIndex(element) + 1; i < elements_.size(); ++i) {
            const engine::UiElement& later = elements_[i];
            if (later.object->getComponent<engine::Image>() && later.alpha > 0.0f &&
                !under(*element->object, *later.object) &&
                inside(shown, later.rect.intersection(later.clip))) {
                return true;
            }
        }
        return false;
    }

    // True when `upper` sits on a panel of its own, drawn over `lower`, that covers `area` of it, as a
    // dialog's buttons lie over the menu it opens from.
    bool onPanelOver(const engine::UiElement& upper, const engine::UiElement& lower, const Rect& area) const {
        for (const engine::Object* panel = upper.object->parent(); panel; panel = panel->parent()) {
            if (under(*lower.object, *panel)) {
                return false;
            }
            const engine::UiElement* drawn = elementOf(*panel);
            if (drawn && drawIndex(drawn) > drawIndex(&lower) && panel->getComponent<engine::Image>() &&
                inside(area, shownPart(*drawn))) {
                return true;
            }
        }
        return false;
    }

    Rect screen() const { return {{0.0f, 0.0f}, size_}; }

  private:
    engine::Engine& engine_;
    glm::vec2 size_;
    std::vector<engine::UiElement> elements_;
};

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

// Phones held upright (16:9 at 1×, 19.5:9 at 2×, the narrowest of today at 3×) and tablets held upright.
const Window kUpright[] = {{{480, 900}}, {{900, 1950}}, {{1170, 2532}, 3.0f}, {{768, 1024}}, {{1024, 1366}}};
// The same devices held sideways, and the landscape shapes the room was first laid out for.
const Window kSideways[] = {{{900, 480}},  {{1950, 900}}, {{2532, 1170}, 3.0f},
                            {{1024, 768}}, {{1600, 900}}, {{1280, 960}}};

std::string sizeName(Window window) {
    return std::to_string(int(window.pixels.x)) + "x" + std::to_string(int(window.pixels.y)) +
           (window.pixelsPerPoint != 1.0f ? "@" + std::to_string(int(window.pixelsPerPoint)) : "");
}

// A phone in either hand, where every target must take a finger: its shorter side is under 600 CSS
// pixels. A tablet keeps the look it was laid out with.
bool phone(Window window) {
    return std::min(window.pixels.x, window.pixels.y) / window.pixelsPerPoint < 600.0f;
}

std::vector<Window> everyWindow() {
    std::vector<Window> all(std::begin(kUpright), std::end(kUpright));
    all.insert(all.end(), std::begin(kSideways), std::end(kSideways));
    return all;
}

// Every button a tap reaches is whole on the screen and overlaps no other one; on a phone, each is big
// enough for a finger.
TEST_P(RoomLayout, EveryButtonIsWholeAndApartAndOnAPhoneBigEnoughForAFinger) {
    for (const Window window : everyWindow()) {
        const ScreenCheck screen(*engine_, window);
        const auto buttons = screen.reachableButtons();
        EXPECT_FALSE(buttons.empty()) << sizeName(window);
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            const auto& [element, shown] = buttons[i];
            const std::string where = sizeName(window) + " " + element->object->path() + " " + show(shown);
            const bool scrolled = !inside(element->rect, element->clip);  // a list entry half out of view
            EXPECT_TRUE(inside(shown, screen.screen())) << where << " leaves the screen";
            if (phone(window) && !scrolled) {
                EXPECT_GE(std::min(shown.size.x, shown.size.y) / window.pixelsPerPoint, kFingerPixels - 0.01f)
                    << where << " is too small";
            }
            for (std::size_t j = i + 1; j < buttons.size(); ++j) {
                const Rect common = shown.intersection(buttons[j].second);
                EXPECT_FALSE(common.size.x > 0.5f && common.size.y > 0.5f &&
                             !screen.onPanelOver(*buttons[j].first, *element, common))
                    << where << " overlaps " << buttons[j].first->object->path() << " "
                    << show(buttons[j].second);
            }
        }
    }
}

// No button lies over part of a text that is not its own (the clock, the fault count, a title): a
// panel that opens over the screen, or a backdrop that dims all of it, covers what it covers whole.
TEST_P(RoomLayout, NoButtonCoversPartOfAnotherText) {
    for (const Window window : everyWindow()) {
        const ScreenCheck screen(*engine_, window);
        const auto buttons = screen.reachableButtons();
        for (const engine::UiElement* text : screen.shownTexts()) {
            if (screen.behindAPanel(text)) {
                continue;
            }
            const Rect shownText = screen.shownPart(*text);
            for (const auto& [button, shown] : buttons) {
                const Rect common = shownText.intersection(shown);
                if (under(*text->object, *button->object) || common.size.x <= 0.5f || common.size.y <= 0.5f) {
                    continue;
                }
                const bool coversWhole =
                    screen.drawIndex(button) > screen.drawIndex(text) && inside(shownText, shown);
                EXPECT_TRUE(coversWhole || screen.onPanelOver(*text, *button, common) ||
                            screen.onPanelOver(*button, *text, common))
                    << sizeName(window) << " " << button->object->path() << " " << show(shown) << " covers "
                    << text->object->path() << " " << show(shownText);
            }
        }
    }
}

// No text is cut by the edge of the screen, and held upright every text stands at least as large as
// the same device shows it held sideways.
TEST_P(RoomLayout, EveryTextIsOnTheScreenAndUprightAtLeastAsLargeAsSideways) {
    for (const Window window : everyWindow()) {
        const bool upright = engine::Canvas::portrait(window.pixels);
        const float sideways =
            engine::Canvas::scaleFactor({window.pixels.y, window.pixels.x}, window.pixelsPerPoint);
        const ScreenCheck screen(*engine_, window);
        const auto texts = screen.shownTexts();
        EXPECT_FALSE(texts.empty()) << sizeName(window);
        for (const engine::UiElement* text : texts) {
            const std::string where = sizeName(window) + " " + text->object->path();
            const float fontSize = text->object->getComponent<engine::Label>()->fontSize;
            if (upright) {
                EXPECT_GE(fontSize * text->pixelsPerUnit, fontSize * sideways * 0.999f) << where;
            }
            EXPECT_TRUE(inside(screen.shownPart(*text), screen.screen()))
                << where << " " << show(text->rect) << " is cut by the screen's edge";
        }
    }
}

// The labels of the buttons standing in one column (the same left edge and width) share one font size,
// so that a column reads as one, whatever the length of each text.
TEST_P(RoomLayout, ButtonsOfOneColumnShareTheirLabelsFontSize) {
    for (const Window window : everyWindow()) {
        const ScreenCheck screen(*engine_, window);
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
                    << sizeName(window) << " " << path << " beside " << labels.front().first;
            }
        }
    }
}

// The picture of the wanted piece stands by the clock, clear of it, of the fault count and of every
// button, on every screen.
class RoomHud : public RoomLayout {};

TEST_P(RoomHud, TheNextPieceStandsClearOfTheClockTheCountAndEveryButton) {
    const engine::Object* picture = engine_->findByPath("Canvas/NextPiece");
    ASSERT_TRUE(picture);
    for (const Window window : everyWindow()) {
        const ScreenCheck screen(*engine_, window);
        const engine::UiElement* shown = screen.elementOf(*picture);
        ASSERT_TRUE(shown) << sizeName(window);
        EXPECT_TRUE(inside(shown->rect, screen.screen())) << sizeName(window) << " " << show(shown->rect);
        std::vector<std::pair<std::string, Rect>> others;
        for (const char* plate : {"Canvas/timePlate", "Canvas/timeText", "Canvas/FaultPlate"}) {
            others.emplace_back(plate, *engine::UiScene::screenRect(*engine_->findByPath(plate)));
        }
        for (const auto& [button, rect] : screen.reachableButtons()) {
            others.emplace_back(button->object->path(), rect);
        }
        for (const auto& [what, rect] : others) {
            const Rect common = shown->rect.intersection(rect);
            EXPECT_FALSE(common.size.x > 0.5f && common.size.y > 0.5f)
                << sizeName(window) << " the next piece " << show(shown->rect) << " overlaps " << what << " "
                << show(rect);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Play, RoomHud, ::testing::Values(Screen{"play", {}}),
                         [](const ::testing::TestParamInfo<Screen>& param) {
                             return std::string(param.param.name);
                         });

// The menu's lists, which a tablet shows whole: every row from the first to the last ("Rate this game"
// under the categories) stands inside the list's view, with no scrolling.
class RoomList : public RoomLayout {};

TEST_P(RoomList, OnATabletEveryRowShowsWhole) {
    const engine::Object* rows = engine_->findByPath("MenuCanvas/MenuPanel/ListView/KnotsContainer");
    ASSERT_TRUE(rows);
    ASSERT_GE(rows->children().size(), 5u);
    for (const Window window : everyWindow()) {
        if (phone(window)) {
            continue;
        }
        const ScreenCheck screen(*engine_, window);
        for (const auto& row : rows->children()) {
            const engine::UiElement* shown = screen.elementOf(*row);
            ASSERT_TRUE(shown) << sizeName(window) << " " << row->path();
            EXPECT_TRUE(inside(shown->rect, shown->clip))
                << sizeName(window) << " " << row->path() << " " << show(shown->rect)
                << " is cut by the list's view " << show(shown->clip);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    MenuLists, RoomList,
    ::testing::Values(Screen{"categories", menuThen({})},
                      Screen{"toys",
                             menuThen({"press \"MenuCanvas/MenuPanel/ListView/KnotsContainer/3 pieces\"",
                                       "step 60"})}),
    [](const ::testing::TestParamInfo<Screen>& param) { return std::string(param.param.name); });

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
