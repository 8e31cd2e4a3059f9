#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/Sprite.h"

namespace engine {

// A picture on a canvas, drawn over its object's UiRect and tinted by `color`; with no sprite, a plain
// rect of that colour. Switched off (the component disabled) it is not drawn and lets taps through.
class Image : public Component {
    ENGINE_COMPONENT(Image)
  public:
    static const FieldTable& fields();

    std::shared_ptr<Sprite> sprite;
    Color color{1.0f};
};

}  // namespace engine
