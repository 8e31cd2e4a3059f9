#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class Object;
}

// Opens and closes the menu's settings panel: its switches over a dimmed backdrop, which a tap
// beside the card closes again.
class SettingsPanel : public engine::Component {
    ENGINE_COMPONENT(SettingsPanel)
  public:
    static const engine::FieldTable& fields();

    void open();
    void close();

    engine::Ref<engine::Object> panel;
};
