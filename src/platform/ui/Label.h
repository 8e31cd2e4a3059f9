#pragma once

#include "platform/ui/TextLabel.h"

namespace engine {

// A text on a canvas, laid out in its object's UiRect.
class Label : public TextLabel {
    ENGINE_COMPONENT(Label)
};

// Writes into a referenced label; an empty reference (an optional label) is left be.
inline void setText(const Ref<Label>& label, std::string text) {
    if (Label* l = label.get()) {
        l->setText(std::move(text));
    }
}

}  // namespace engine
