#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/render/Material.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"

// The appearance sub-menu ("al-menü"): floor colour presets, the day or night look of the room, the
// background colour of the night look, and switching between its three sub-panels. The floor colour,
// the look and the background colour are the player's choices and come back at the next start.
class AlmenuControl : public engine::Component {
    ENGINE_COMPONENT(AlmenuControl)
  public:
    static const engine::FieldTable& fields();
    void start() override;

    void padloColor(int preset);       // floor ("padló") colour preset, stored
    void changeSky();                  // applies the look that `day` says
    void BackgroundColor(int preset);  // background colour preset, remembered and stored
    void dayandnight();                // flips the look
    void fopanel();                    // main ("fő") sub-panel
    void sliderPanel();
    void guiPanel();
    // Shows the sub-menu over the room at its main sub-panel, and hides it again.
    void open();
    void close();

    // The preset colours, or nothing for a number without one.
    static std::optional<engine::Color> floorPreset(int preset);
    static std::optional<engine::Color> backgroundPreset(int preset);

    std::vector<engine::Ref<engine::Object>> buttons;      // entries 0 to 5 follow the sub-panels
    std::vector<engine::Ref<engine::Object>> alpanelek;    // the three sub-panels
    bool day = true;                                       // day look; set at start from the store
    std::vector<std::shared_ptr<engine::Sprite>> _sprite;  // 0 shown in the day look, 1 in the night look
    engine::Ref<engine::Image> img;                        // shows the look's picture
    engine::Ref<engine::Object> palyaelemek;               // board ("pálya") elements of the day look
    engine::Ref<engine::Object> floorColorPanel;           // shown in the day look
    engine::Ref<engine::Object> HatterColorPanel;          // background ("háttér") colours, night look
    std::shared_ptr<engine::Material> egbolt;              // receives the floor colour

  private:
    // One state per sub-panel and per button: shown, hidden, or left as it is.
    enum class Show { On, Off, Keep };
    struct PanelLayout {
        Show panels[3];
        Show buttons[6];
    };
    void applyLayout(const char* operation, const PanelLayout& layout);
    bool setUp(const char* operation, std::size_t sprites, std::size_t panels, std::size_t buttonCount);
    void setMainCameraBackground(const engine::Color& color);

    int Background_Color = 0;  // the background preset the night look applies
};
