#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include <nlohmann/json.hpp>

#include "FontFixture.h"
#include "app/GameComponents.h"
#include "board/ContainerController.h"
#include "data/PreferenceKeys.h"
#include "flow/GameController.h"
#include "platform/backends/TextLayout.h"
#include "platform/core/Engine.h"
#include "platform/i18n/Localization.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiScene.h"
#include "support/TestEngine.h"

namespace {

using Table = std::map<std::string, std::string>;

std::map<std::string, Table> languageTables() {
    std::map<std::string, Table> tables;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(TOYRING_ASSETS) / "lang")) {
        std::ifstream file(entry.path());
        tables[entry.path().stem().string()] = nlohmann::json::parse(file).get<Table>();
    }
    return tables;
}

void forEachObject(engine::Object& object, const std::function<void(engine::Object&)>& visit) {
    visit(object);
    for (const auto& child : object.children()) {
        forEachObject(*child, visit);
    }
}

// The least room a text leaves around it in its box, on each side, as a part of the box's height.
constexpr float kMargin = 0.08f;

// Where a text of `label` goes wrong in its box: wider than the box less its margins (a single word
// that cannot wrap), taller than it once wrapped, or on two lines in a box one line high. Empty when
// it fits.
std::string misfit(const engine::Label& label, const std::string& text, glm::vec2 box) {
    const float margin = kMargin * box.y;
    const glm::vec2 inner = box - glm::vec2(2.0f * margin);
    const engine::TextBlock block =
        engine::TextLayout::layout(gameFont(), engine::RichText::parse(text, label.color), label.fontSize,
                                   engine::Rect{{0.0f, 0.0f}, inner}, label.alignment);
    const glm::vec2 size = block.bounds.size;
    const bool oneLineBox = box.y < 2.0f * label.fontSize;
    const bool wrapped = size.y > label.fontSize + 0.5f;
    if (size.x <= inner.x + 0.5f && size.y <= inner.y + 0.5f && !(oneLineBox && wrapped)) {
        return "";
    }
    return std::to_string(size.x) + " x " + std::to_string(size.y) + " in a box of " + std::to_string(box.x) +
           " x " + std::to_string(box.y) + (oneLineBox && wrapped ? ", wrapped in a box one line high" : "") +
           ", font " + std::to_string(label.fontSize);
}

// Every text of the room's labels, and every toy and category name on the list buttons, in every
// language, fits the box the reference screen gives it with a margin all round, and the boxes phones
// held either way and a tablet held upright give it, where many elements take other places and sizes.
class TextFitOnScreen : public ::testing::TestWithParam<glm::vec2> {};

TEST_P(TextFitOnScreen, EveryTextFitsItsBoxInEveryLanguage) {
    testing_support::TestEngine engine;
    registerGameComponents(engine->registry());
    engine->input().setScreenSize(GetParam());
    ASSERT_TRUE(engine->loadScene("Menu"));
    const std::map<std::string, Table> tables = languageTables();
    ASSERT_GE(tables.size(), 5u);

    int checked = 0;
    auto checkLabel = [&](engine::Object& object, const engine::Label& label, const std::string& prefix) {
        const std::optional<engine::UiFrame> frame = engine::UiScene::frameOf(object);
        ASSERT_TRUE(frame) << object.path();
        for (const auto& [code, table] : tables) {
            for (const auto& [key, text] : table) {
                if (key == label.key || (!prefix.empty() && key.rfind(prefix, 0) == 0)) {
                    EXPECT_EQ(misfit(label, text, frame->size), "")
                        << code << " " << key << " on " << object.path();
                    ++checked;
                }
            }
        }
    };
    for (const auto& root : engine->roots()) {
        forEachObject(*root, [&](engine::Object& object) {
            const auto* label = object.getComponent<engine::Label>();
            if (label && !label->key.empty()) {
                checkLabel(object, *label, "");
            }
        });
    }
    engine::Object* toyName = engine->findByPath("MenuCanvas/MenuPanel/Templates/ToyButton/Name");
    ASSERT_NE(toyName, nullptr);
    checkLabel(*toyName, *toyName->getComponent<engine::Label>(), "toy.");
    engine::Object* categoryName = engine->findByPath("MenuCanvas/MenuPanel/Templates/CategoryButton/Name");
    ASSERT_NE(categoryName, nullptr);
    checkLabel(*categoryName, *categoryName->getComponent<engine::Label>(), "category.");
    EXPECT_GT(checked, 15 * 5);
}

INSTANTIATE_TEST_SUITE_P(TextFitTest, TextFitOnScreen,
                         ::testing::Values(glm::vec2(2732.0f, 2048.0f), glm::vec2(480.0f, 900.0f),
                                           glm::vec2(768.0f, 1024.0f), glm::vec2(844.0f, 390.0f),
                                           glm::vec2(390.0f, 844.0f)),
                         [](const ::testing::TestParamInfo<glm::vec2>& screen) {
                             return std::to_string(int(screen.param.x)) + "x" +
                                    std::to_string(int(screen.param.y));
                         });

// The time texts the game writes itself lead in with the current language's words, and with the
// longest time form they still fit the time board and the best-time label in every language.
TEST(TextFitTest, TheFinishTimesLeadInWithTheLanguagesWordsAndFit) {
    testing_support::TestEngine engine;
    registerGameComponents(engine->registry());
    engine->input().setScreenSize({2732.0f, 2048.0f});
    ASSERT_TRUE(engine->loadScene("Menu"));
    engine.step(3);  // the menu creates the toy and its board starts
    auto* gc = static_cast<GameController*>(engine->findComponent("GameController"));
    ASSERT_NE(gc, nullptr);
    ASSERT_NE(gc->_container.get(), nullptr);
    const std::string bestKey = PreferenceKeys::bestTimeKey(gc->_container->MentesName);
    const std::string board = "Canvas/osztalyzoPanel/TimeBoard/";
    for (const auto& [code, table] : languageTables()) {
        SCOPED_TRACE(code);
        engine->service<engine::Localization>().setLanguage(code);
        engine->prefs().setFloat(bestKey, 0.0f);  // so that this finish is a new best
        gc->_time = 4999.995f;                    // 83 m : 19 s : 995 ms, the longest form
        gc->TimeTable();
        const std::pair<std::string, std::string> written[] = {
            {board + "ActualTimeOnBoard", table.at("time.attempt")},
            {board + "bestTimeOnBoard", table.at("time.best")},
            {"Canvas/DetailsPanel/BestTimeText", table.at("time.best")},
        };
        for (const auto& [path, word] : written) {
            engine::Object* object = engine->findByPath(path);
            ASSERT_NE(object, nullptr) << path;
            const auto& label = *object->getComponent<engine::Label>();
            std::string plain;
            for (const engine::TextRun& run : label.runs()) {
                plain += run.text;
            }
            EXPECT_EQ(plain.rfind(word + ": ", 0), 0u) << path << ": " << plain;
            EXPECT_NE(plain.find("ms"), std::string::npos) << path << ": " << plain;
            EXPECT_EQ(misfit(label, label.text(), engine::UiScene::frameOf(*object)->size), "") << path;
        }
    }
}

// The frame counter writes its count after the language's word; with three digits it still fits.
TEST(TextFitTest, TheFrameCountFitsInEveryLanguage) {
    testing_support::TestEngine engine;
    registerGameComponents(engine->registry());
    engine->input().setScreenSize({2732.0f, 2048.0f});
    ASSERT_TRUE(engine->loadScene("Menu"));
    engine::Object* counter = engine->findByPath("FpsCanvas/FpsCounter");
    ASSERT_NE(counter, nullptr);
    const auto& label = *counter->getComponent<engine::Label>();
    for (const auto& [code, table] : languageTables()) {
        EXPECT_EQ(misfit(label, table.at("hud.fps") + ": 999", engine::UiScene::frameOf(*counter)->size), "")
            << code;
    }
}

}  // namespace
