/*
 * Checks where a label's text, colours and gradient come from: a text set in code, a key looked up
 * in the current language, or the fields of a scene file. The constructor writes two language
 * files and a file of gradient presets, and the tests then create labels in code or load them from
 * a scene. Faulty fields go through loadError, which loads them in an engine of their own and
 * returns what it logged.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/i18n/Localization.h"
#include "platform/ui/Label.h"
#include "platform/ui/Label3D.h"

namespace {

class LabelTest : public ui_test::UiFixture {
  protected:
    // The "hu" file lacks menu.language, so a fall back to English can be seen. The two faulty
    // presets do no harm to a label that names gradFishing.
    LabelTest() {
        assets_.write("lang/en.json", R"({"menu.back": "Back", "menu.language": "Language"})");
        assets_.write("lang/hu.json", R"({"menu.back": "Vissza"})");
        assets_.write("ui/gradients.json", R"({
            "gradFishing": {"topLeft": "#FF0000", "topRight": "#00FF00", "bottomLeft": "#0000FF",
                            "bottomRight": "#FFFFFF80"},
            "noCorners": {"topLeft": "#FF0000"},
            "badColour": {"topLeft": "red", "topRight": "#00FF00", "bottomLeft": "#0000FF",
                          "bottomRight": "#FFFFFF"}})");
    }

    // The fields are pasted in after "type", so they must be JSON members without braces around
    // them. Lines of all levels are joined, and the new engine keeps earlier loads out of the
    // result.
    std::string loadError(const std::string& labelFields) {
        assets_.write(
            "scenes/Bad.json",
            R"({"objects": [{"name": "Title", "components": [{"type": "Label", )" + labelFields + "}]}]}");
        testing_support::TestEngine fresh(assets_.path());
        fresh->loadScene("Bad");
        std::string error;
        for (const auto& line : fresh->log().take()) {
            error += line.text + "\n";
        }
        return error;
    }

    engine::Localization& localization() { return engine_->service<engine::Localization>(); }
};

TEST_F(LabelTest, LabelsBoundToAKeyChangeWithTheLanguageAtOnce) {
    auto& back = engine_->createObject("Back").addComponent<engine::Label>();
    auto& sign = engine_->createObject("Sign").addComponent<engine::Label3D>();
    // Setting the key is enough: text() is right straight away, with no engine step or call to
    // refresh the label.
    back.key = "menu.back";
    sign.key = "menu.language";
    auto& plain = engine_->createObject("Clock").addComponent<engine::Label>();
    plain.setText("00");
    EXPECT_EQ(back.text(), "Back");

    localization().setLanguage("hu");
    EXPECT_EQ(back.text(), "Vissza");
    EXPECT_EQ(sign.text(), "Language");  // not translated yet: English
    EXPECT_EQ(plain.text(), "00");

    // What the game writes is what shows, in any language.
    back.setText("<color=#FFFA00>Home");
    // The key is still set, but the text written over it wins, so switching language does not
    // bring "Back" again.
    localization().setLanguage("en");
    EXPECT_EQ(back.text(), "<color=#FFFA00>Home");
    // text() keeps the tag as written while runs() takes it out and turns it into a colour. FFFA00
    // gives 255/255, 250/255 and 0, and without alpha digits the alpha is 1.
    EXPECT_EQ(back.runs(), (std::vector<engine::TextRun>{{"Home", {1.0f, 0xFA / 255.0f, 0.0f, 1.0f}}}));
}

TEST_F(LabelTest, AuthoredFieldsLoadAndAKeyWinsOverTheEditorsText) {
    assets_.write("scenes/Menu.json", R"({"objects": [{"name": "Title", "components": [
        {"type": "Label", "text": "placeholder", "key": "menu.back", "color": "#9EFFF480", "fontSize": 48,
         "alignment": "topLeft", "gradientPreset": "gradFishing", "enableGradient": true}]}]})");
    ASSERT_TRUE(engine_->loadScene("Menu"));
    ASSERT_EQ(logged(engine::LogLevel::Error), "");
    auto& title = *engine_->findByPath("Title")->getComponent<engine::Label>();
    EXPECT_EQ(title.text(), "Back");
    EXPECT_EQ(title.alignment, engine::TextAlignment::TopLeft);
    EXPECT_FLOAT_EQ(title.fontSize, 48.0f);
    // The last two of eight digits are the alpha: hex 80 is 128, so 128/255, just over a half.
    EXPECT_EQ(title.color, engine::Color(0x9E / 255.0f, 1.0f, 0xF4 / 255.0f, 0x80 / 255.0f));
    const engine::ColorGradient* gradient = title.gradient();
    ASSERT_NE(gradient, nullptr);
    EXPECT_EQ(gradient->assetPath(), "gradFishing");
    EXPECT_EQ(gradient->topLeft, engine::Color(1, 0, 0, 1));
    EXPECT_EQ(gradient->bottomRight, engine::Color(1, 1, 1, 0x80 / 255.0f));
    // The preset's name is not cleared; the switch alone makes gradient() return null.
    title.enableGradient = false;
    EXPECT_EQ(title.gradient(), nullptr);
}

TEST_F(LabelTest, BadLabelFieldsAreLoadErrors) {
    // Naming a preset checks it during the load. The noCorners preset has its topLeft, so the
    // complaint is about topRight, the first corner missing.
    const std::pair<const char*, const char*> cases[] = {
        {R"("gradientPreset": "gradMissing")", "ui/gradients.json: preset 'gradMissing' is not there"},
        {R"("gradientPreset": "noCorners")", "'topRight' must be a colour"},
        {R"("gradientPreset": "badColour")", "'topLeft' must be a colour"},
        {R"("alignment": "middle")", "expected an alignment such as"},
        {R"("text": 12)", "field 'text': expected a text"},
    };
    // The second loadError call sits in the failure message, which is evaluated only when the
    // check fails, so a passing case loads its scene once.
    for (const auto& [fields, message] : cases) {
        EXPECT_NE(loadError(fields).find(message), std::string::npos)
            << fields << "\n  gave: " << loadError(fields);
    }
}

}  // namespace
