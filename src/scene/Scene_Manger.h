#pragma once

#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/render/Material.h"

// Interface colour presets for the interface's two materials, and moving between scenes.
class Scene_Manger : public engine::Component {
    ENGINE_COMPONENT(Scene_Manger)
  public:
    static constexpr float kSliderAlpha = 150.0f / 255.0f;  // sliders stay see-through over the room

    static const engine::FieldTable& fields();
    void start() override;

    void gui_szin(int preset);  // interface colour ("szín") preset
    // Loads the named scene in place of the current ones ("csomó betölt": load a knot). False, logged,
    // for a name that would leave the scenes folder or a scene that does not exist.
    bool csomo_betolt(const std::string& sceneName);
    void menu();  // back to the room

    // Red, green and blue of a preset, or nothing for a number without one.
    static std::optional<glm::vec3> guiPreset(int preset);

    std::shared_ptr<engine::Material> guiColor;
    std::shared_ptr<engine::Material> guiColor_slider;
    int GUISzin = 0;  // the preset number chosen last
};
