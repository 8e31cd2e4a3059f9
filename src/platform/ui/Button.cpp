/*
 * Publishes a button's switch, click actions and pressed tint as named fields, and finds out
 * whether it is held by asking the UiInput service, so the button keeps no press state of its own
 * that could go stale.
 */
#include "platform/ui/Button.h"

#include "platform/core/Engine.h"
#include "platform/ui/UiInput.h"

namespace engine {

const FieldTable& Button::fields() {
    static const FieldTable table =
        FieldTable::of<Button>()
            .property(
                "enabled", [](const Button& c) { return c.enabled(); },
                [](Button& c, bool on) { c.setEnabled(on); })
            .property(
                "onClick", [](const Button& b) { return b.onClick_.actions(); },
                [](Button& b, const std::vector<ClickAction>& actions) { b.onClick_.actions() = actions; })
            .add("pressedColor", &Button::pressedColor)
            .computed("pressed", [](const Button& b) { return b.pressed(); });
    return table;
}

bool Button::pressed() const {
    return engine().service<UiInput>().holds(*this);
}

}  // namespace engine
