#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Material.h"
#include "platform/ui/Sprite.h"

namespace engine {

// A picture on a canvas, drawn over its object's UiRect and tinted by `color`; with no sprite, a plain
// rect of that colour. With a material, its "_BaseColor" tints the picture too: every picture that
// names one shared material changes colour with it at once (the interface colour). Switched off (the
// component disabled) it is not drawn and lets taps through.
class Image : public Component {
    ENGINE_COMPONENT(Image)
  public:
    static const FieldTable& fields();

    // What it is drawn in: `color` times the material's base colour.
    Color shownColor() const;

    std::shared_ptr<Sprite> sprite;
    Color color{1.0f};
    std::shared_ptr<Material> material;
};

}  // namespace engine
