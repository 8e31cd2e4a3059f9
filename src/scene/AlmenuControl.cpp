#include "scene/AlmenuControl.h"

#include <array>
#include <string>
#include <vector>

#include "data/PreferenceKeys.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/Canvas.h"
#include "scene/Color255.h"

namespace {

// The buttons the sub-panel operations switch, named by the sub-panels they are shown with: two are
// shown with the slider panel alone, and one is left as it is except by the gui panel, which hides it.
const std::vector<std::string> kButtonSlots = {"withMain",       "withGui",       "withSliderA",
                                               "withMainAndGui", "hiddenWithGui", "withSliderB"};

}  // namespace

const engine::FieldTable& AlmenuControl::fields() {
    // Slot names label entries by position, so their order must match the indices that changeSky
    // and applyLayout use.
    static const engine::FieldTable table =
        engine::FieldTable::of<AlmenuControl>()
            .slots("buttons", &AlmenuControl::buttons, kButtonSlots)
            .slots("alpanelek", &AlmenuControl::alpanelek, {"main", "slider", "gui"})
            .add("day", &AlmenuControl::day)
            .slots("_sprite", &AlmenuControl::_sprite, {"day", "night"})
            .add("img", &AlmenuControl::img)
            .add("palyaelemek", &AlmenuControl::palyaelemek)
            .add("floorColorPanel", &AlmenuControl::floorColorPanel)
            .add("HatterColorPanel", &AlmenuControl::HatterColorPanel)
            .add("egbolt", &AlmenuControl::egbolt)
            .add("Background_Color", &AlmenuControl::Background_Color)
            .op("padloColor", &AlmenuControl::padloColor)
            .op("changeSky", &AlmenuControl::changeSky)
            .op("BackgroundColor", &AlmenuControl::BackgroundColor)
            .op("dayandnight", &AlmenuControl::dayandnight)
            .op("fopanel", &AlmenuControl::fopanel)
            .op("sliderPanel", &AlmenuControl::sliderPanel)
            .op("guiPanel", &AlmenuControl::guiPanel)
            .op("open", &AlmenuControl::open)
            .op("close", &AlmenuControl::close);
    return table;
}

std::optional<engine::Color> AlmenuControl::floorPreset(int preset) {
    static const std::array<engine::Color, 7> kColors = {
        color255(54, 0, 132), color255(106, 0, 2),  color255(26, 77, 53), color255(99, 70, 26),
        color255(132, 56, 0), color255(96, 22, 72), color255(46, 46, 46),
    };
    // Floor presets count from 1, so 1 gives the first colour and 7 the last, while 0 and 8 give
    // nothing. The check comes before the cast, which would turn a negative number into a huge
    // index.
    if (preset < 1 || preset > static_cast<int>(kColors.size())) {
        return std::nullopt;
    }
    return kColors[static_cast<std::size_t>(preset - 1)];
}

std::optional<engine::Color> AlmenuControl::backgroundPreset(int preset) {
    static const std::array<engine::Color, 4> kColors = {
        color255(65, 65, 65),
        color255(0, 0, 0),
        color255(26, 130, 55),
        color255(202, 94, 64),
    };
    // Background presets count from 0, unlike the floor's: 0 to 3 have a colour and 4 has none.
    if (preset < 0 || preset >= static_cast<int>(kColors.size())) {
        return std::nullopt;
    }
    return kColors[static_cast<std::size_t>(preset)];
}

void AlmenuControl::start() {
    engine::Preferences& prefs = engine().prefs();
    // Re-applying the stored floor colour also stores it again, which is harmless.
    padloColor(prefs.getInt(PreferenceKeys::kPadloColor));
    const int skymat = prefs.getInt(PreferenceKeys::kSkymat);
    // Must be loaded before changeSky runs: the night branch passes this member to
    // BackgroundColor, which stores it again, so a late load would let the member's initial 0
    // overwrite the player's choice.
    Background_Color = prefs.getInt(PreferenceKeys::kBackgroundcolor);
    // Any stored value other than 0 means night.
    day = skymat == 0;
    changeSky();
}

void AlmenuControl::padloColor(int preset) {
    // A preset without a colour, such as 0, leaves the material as it is; the number is stored
    // either way.
    if (const auto color = floorPreset(preset); color && egbolt) {
        egbolt->setColor(engine::Material::kBaseColor, *color);
    }
    engine().prefs().setInt(PreferenceKeys::kPadloColor, preset);
}

void AlmenuControl::setMainCameraBackground(const engine::Color& color) {
    if (auto* camera = engine().find<engine::Camera>()) {
        camera->backgroundColor = color;
    }
}

void AlmenuControl::changeSky() {
    if (!setUp("changeSky", 2, 0, 0)) {
        return;
    }
    if (day) {
        setMainCameraBackground(color255(0, 0, 0));
    } else {
        // The night look always shows the background colour chosen last.
        BackgroundColor(Background_Color);
    }
    if (img) {
        img->sprite = _sprite[day ? 0 : 1];
    }
    // The room's light dims to the night's lamp and mood with it.
    if (auto* light = engine().find<engine::Light>()) {
        light->night = !day;
    }
    engine::setActive(palyaelemek, day);
    engine::setActive(floorColorPanel, day);
    engine::setActive(HatterColorPanel, !day);
    engine().prefs().setInt(PreferenceKeys::kSkymat, day ? 0 : 1);
}

void AlmenuControl::BackgroundColor(int preset) {
    if (const auto color = backgroundPreset(preset)) {
        setMainCameraBackground(*color);
    }
    // Kept in the member as well as the store, so that a later switch to night can apply it
    // without reading the store.
    Background_Color = preset;
    engine().prefs().setInt(PreferenceKeys::kBackgroundcolor, preset);
}

void AlmenuControl::dayandnight() {
    // Flipped first, since changeSky reads the flag to decide which look to apply and store.
    day = !day;
    changeSky();
}

void AlmenuControl::fopanel() {
    using S = Show;
    // The first group is for the panels and the second for the buttons, both in slot order: here
    // panel 0 shows, buttons 0 and 3 show, button 4 keeps its state and the rest hide.
    applyLayout("fopanel", {{S::On, S::Off, S::Off}, {S::On, S::Off, S::Off, S::On, S::Keep, S::Off}});
}

void AlmenuControl::sliderPanel() {
    using S = Show;
    applyLayout("sliderPanel", {{S::Off, S::On, S::Off}, {S::Off, S::Off, S::On, S::Off, S::Keep, S::On}});
}

void AlmenuControl::guiPanel() {
    using S = Show;
    applyLayout("guiPanel", {{S::Off, S::Off, S::On}, {S::Off, S::On, S::Off, S::On, S::Off, S::Off}});
}

// The sub-menu draws on the canvas of its own object, which the main camera hides at the start.
void AlmenuControl::open() {
    if (auto* canvas = getComponent<engine::Canvas>()) {
        canvas->setEnabled(true);
    }
    // Opening resets the layout to the main sub-panel, whichever one was showing at the last
    // close.
    fopanel();
}

void AlmenuControl::close() {
    if (auto* canvas = getComponent<engine::Canvas>()) {
        canvas->setEnabled(false);
    }
}

void AlmenuControl::applyLayout(const char* operation, const PanelLayout& layout) {
    if (!setUp(operation, 0, 3, 6)) {
        return;
    }
    auto apply = [](const engine::Ref<engine::Object>& object, Show show) {
        // Keep makes no call at all, so a button's state carries over from the previous layout.
        if (show != Show::Keep) {
            engine::setActive(object, show == Show::On);
        }
    };
    // The fixed counts 3 and 6 must match the PanelLayout arrays and the sizes asked of setUp.
    for (std::size_t i = 0; i < 3; ++i) {
        apply(alpanelek[i], layout.panels[i]);
    }
    for (std::size_t i = 0; i < 6; ++i) {
        apply(buttons[i], layout.buttons[i]);
    }
}

// The lists are addressed by fixed entries that the scene must fill, which the start step reports
// by slot when they are not; a list still short when an operation runs ends the operation before it
// changes anything.
bool AlmenuControl::setUp(const char* operation, std::size_t sprites, std::size_t panels,
                          std::size_t buttonCount) {
    std::string missing;
    // A required size of 0 passes for any list, which is how callers leave out lists they don't
    // use. The chain reports the first short list it meets, and an empty message means success.
    if (_sprite.size() < sprites) {
        missing = "_sprite needs " + std::to_string(sprites) + " entries";
    } else if (alpanelek.size() < panels) {
        missing = "alpanelek needs " + std::to_string(panels) + " entries";
    } else if (buttons.size() < buttonCount) {
        missing = "buttons needs " + std::to_string(buttonCount) + " entries";
    }
    if (!missing.empty()) {
        engine().log().error("AlmenuControl at '" + object().path() + "' " + operation + ": " + missing);
    }
    return missing.empty();
}
