#include "platform/ui/Button.h"

#include "platform/core/Engine.h"
#include "platform/ui/UiInput.h"

namespace engine {

void Button::describe(Fields& fields) {
    fields.property<bool>(
        "enabled", [this] { return enabled(); }, [this](const bool& on) { setEnabled(on); });
    fields.add("onClick", onClick_.actions());
    fields.add("pressedColor", pressedColor);
    fields.computed<bool>("pressed", [this] { return pressed(); });
}

bool Button::pressed() const {
    return engine().service<UiInput>().holds(*this);
}

}  // namespace engine
