#include "scene/Scene_Manger.h"

#include <array>

#include "data/PreferenceKeys.h"
#include "platform/core/Engine.h"
#include "platform/storage/Files.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/Resources.h"

const engine::FieldTable& Scene_Manger::fields() {
    static const engine::FieldTable table = engine::FieldTable::of<Scene_Manger>()
                                                .add("guiColor", &Scene_Manger::guiColor)
                                                .add("guiColor_slider", &Scene_Manger::guiColor_slider)
                                                .add("GUISzin", &Scene_Manger::GUISzin)
                                                .op("gui_szin", &Scene_Manger::gui_szin)
                                                .op("csomo_betolt", &Scene_Manger::csomo_betolt)
                                                .op("menu", &Scene_Manger::menu);
    return table;
}

std::optional<glm::vec3> Scene_Manger::guiPreset(int preset) {
    static const std::array<glm::vec3, 10> kColors = {{
        {68, 255, 68},
        {0, 255, 255},
        {255, 174, 0},
        {255, 255, 0},
        {255, 255, 255},
        {255, 100, 100},
        {0, 255, 165},
        {221, 204, 150},
        {143, 139, 34},
        {0, 184, 255},
    }};
    if (preset < 1 || preset > static_cast<int>(kColors.size())) {
        return std::nullopt;
    }
    return kColors[static_cast<std::size_t>(preset - 1)] / 255.0f;
}

// The interface colour is the player's choice like the floor and the look, so it is kept: the preset
// under "GuiColor", with "Save" saying that one was chosen.
void Scene_Manger::start() {
    engine::Preferences& prefs = engine().prefs();
    GUISzin = prefs.getInt(PreferenceKeys::kGuiColor);
    if (prefs.getInt(PreferenceKeys::kSave) == 1) {
        gui_szin(GUISzin);
    }
}

void Scene_Manger::gui_szin(int preset) {
    if (const auto rgb = guiPreset(preset)) {
        if (guiColor) {
            guiColor->setColor(engine::Material::kBaseColor, engine::Color(*rgb, 1.0f));
        }
        if (guiColor_slider) {
            guiColor_slider->setColor(engine::Material::kBaseColor, engine::Color(*rgb, kSliderAlpha));
        }
    }
    GUISzin = preset;
    engine().prefs().setInt(PreferenceKeys::kGuiColor, preset);
    engine().prefs().setInt(PreferenceKeys::kSave, 1);
}

bool Scene_Manger::csomo_betolt(const std::string& sceneName) {
    // The engine refuses names that would leave the scenes folder, but takes a missing scene as asked
    // for and keeps the current one; checked here so that the caller hears of it.
    const auto file = engine().resources().resolve("scenes", sceneName, ".json");
    if (!file || !engine().files().exists(*file) || !engine().loadScene(sceneName)) {
        engine().log().error("Scene_Manger: cannot load the scene '" + sceneName + "'");
        return false;
    }
    return true;
}

void Scene_Manger::menu() {
    csomo_betolt("Menu");
}
