#pragma once

#include "platform/ui/TextLabel.h"

namespace engine {

// A text on a canvas, laid out in its object's UiRect.
class Label : public TextLabel {
    ENGINE_COMPONENT(Label)
};

}  // namespace engine
