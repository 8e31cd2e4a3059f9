#pragma once

#include <memory>
#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/render/Material.h"

// Light presets: each gives the material `gyuru` ("gyűrű": ring) a colour and tilts the light to
// match. Not stored: every load of the room starts with preset 2's colour and the light as authored.
class reflectionColor : public engine::Component {
    ENGINE_COMPONENT(reflectionColor)
  public:
    struct Preset {
        engine::Color color;
        float lightX;  // degrees about the world X axis
    };
    static constexpr int kStartPreset = 2;

    static const engine::FieldTable& fields();
    void start() override;

    void PadloColor(int preset);

    // Nothing for a number without a preset.
    static std::optional<Preset> preset(int number);

    engine::Ref<engine::Object> feny;  // the light ("fény") that is tilted
    std::shared_ptr<engine::Material> gyuru;
};
