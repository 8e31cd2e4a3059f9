/*
 * Drives the Localization service through a test engine whose language tables are JSON files in a
 * temporary folder, and checks both the texts it returns and the lines it logs. A lookup falls
 * back from the chosen language to English and then to the key itself, and the log tells of it.
 * Reading the log empties it, so it matters where a test does so. The last test leaves the engine
 * out and checks the game's own tables.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/i18n/Localization.h"
#include "support/TestEngine.h"

using testing_support::TempDir;
using testing_support::TestEngine;

namespace {

class LocalizationTest : public ::testing::Test {
  protected:
    LocalizationTest() : engine_(assets_.path()) {
        // The tables are written when engine_ already exists, so the tests rely on Localization
        // reading them after that.
        assets_.write("lang/en.json",
                      R"({"menu.back": "Back", "menu.language": "Language", "menu.more": "More apps"})");
        assets_.write("lang/hu.json", R"({"menu.back": "Vissza", "menu.language": 7})");
    }

    std::string log() {
        std::string text;
        // take() hands over the lines and leaves the log empty, so a second call shows only what
        // came since.
        for (const auto& line : engine_->log().take()) {
            text += std::string(engine::levelName(line.level)) + ": " + line.text + "\n";
        }
        return text;
    }

    engine::Localization& texts() { return engine_->service<engine::Localization>(); }

    // assets_ must stay declared before engine_: members are built in this order, and engine_
    // takes its path.
    TempDir assets_;
    TestEngine engine_;
};

TEST_F(LocalizationTest, TextsComeFromTheLanguageThenEnglishThenTheKey) {
    EXPECT_EQ(texts().language(), "en");
    EXPECT_EQ(texts().text("menu.back"), "Back");
    texts().setLanguage("hu");
    EXPECT_EQ(texts().language(), "hu");
    const struct {
        const char* key;
        const char* shown;
    } cases[] = {
        {"menu.back", "Vissza"},
        {"menu.language", "Language"},  // not a text in hu.json: refused, English shows
        {"menu.more", "More apps"},
        {"menu.nowhere", "menu.nowhere"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(texts().text(c.key), c.shown) << c.key;
    }
    const std::string lines = log();
    EXPECT_NE(lines.find("error: lang/hu.json: 'menu.language' must be a text"), std::string::npos) << lines;
    EXPECT_NE(lines.find("warning: language 'hu' has no text for 'menu.more'; showing English"),
              std::string::npos);
    EXPECT_NE(lines.find("error: no English text for 'menu.nowhere'"), std::string::npos);
    // Reported once, not on every frame that draws the label.
    texts().text("menu.more");
    texts().text("menu.nowhere");
    EXPECT_EQ(log(), "");
}

TEST_F(LocalizationTest, ACodeWithoutTextsStaysTheCodeAndShowsEnglish) {
    // None of these may reach a table: joined into a path, "../lang/hu" would lead back to the
    // real hu.json and show Vissza.
    for (const std::string code : {"xx", "../lang/hu", "hu/../hu", "", "en.json"}) {
        texts().setLanguage(code);
        EXPECT_EQ(texts().language(), code);
        EXPECT_EQ(texts().text("menu.back"), "Back") << code;
        EXPECT_NE(log().find("language '" + code + "' has no texts; showing English"), std::string::npos)
            << code;
    }
    texts().setLanguage("hu");
    EXPECT_EQ(texts().text("menu.back"), "Vissza");
}

TEST_F(LocalizationTest, ATableThatCannotBeReadIsRefusedWithOneError) {
    // The third table is valid JSON but an array, not an object of keys and texts.
    const std::pair<const char*, const char*> tables[] = {
        {"de", R"({"menu.back": "Zurück", "menu.more": 1e999})"},  // past the double range
        {"fr", R"({"menu.back": "Retour")"},                       // cut short
        {"es", R"(["Atrás"])"},
    };
    for (const auto& [code, text] : tables) {
        SCOPED_TRACE(code);
        assets_.write(std::string("lang/") + code + ".json", text);
        texts().setLanguage(code);
        EXPECT_EQ(texts().text("menu.back"), "Back");
        int errors = 0;
        for (const engine::LogLine& line : engine_->log().take()) {
            // Only errors are counted, so a warning about the fallback to English may come along
            // without failing the test.
            if (line.level == engine::LogLevel::Error) {
                ++errors;
                EXPECT_NE(line.text.find(std::string("lang/") + code + ".json"), std::string::npos)
                    << line.text;
            }
        }
        EXPECT_EQ(errors, 1);
    }
}

TEST_F(LocalizationTest, TextsStayValidAcrossLanguageSwitches) {
    // Held as references, not copies, so a switch that freed or rewrote the strings would break
    // the checks below. The missing key has no table entry, so its string must be kept elsewhere.
    const std::string& english = texts().text("menu.back");
    const std::string& missing = texts().text("menu.nowhere");
    texts().setLanguage("hu");
    texts().setLanguage("xx");
    EXPECT_EQ(english, "Back");
    EXPECT_EQ(missing, "menu.nowhere");
}

// The game's own tables: each is a flat list of texts, and every language has only keys that English
// has, so that nothing shows only in a translation.
TEST(LocalizationAssetsTest, EveryLanguageTranslatesKeysOfTheEnglishTable) {
    const auto folder = std::filesystem::path(TOYRING_ASSETS) / "lang";
    // A missing or malformed file makes parse throw, which fails the test.
    auto read = [](const std::filesystem::path& file) {
        std::ifstream in(file);
        return nlohmann::json::parse(in);
    };
    const nlohmann::json english = read(folder / "en.json");
    ASSERT_TRUE(english.is_object());
    int languages = 0;
    // Each entry is parsed, so the folder may hold nothing but tables.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const nlohmann::json table = read(entry.path());
        ASSERT_TRUE(table.is_object()) << entry.path();
        for (const auto& [key, value] : table.items()) {
            EXPECT_TRUE(value.is_string()) << entry.path() << ": " << key;
            EXPECT_TRUE(english.contains(key)) << entry.path() << ": " << key;
        }
        ++languages;
    }
    // English is counted as well, so 2 means at least one translation.
    EXPECT_GE(languages, 2);
}

}  // namespace
