#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"

namespace engine {

// Where a UI element hangs on a screen of one shape, in place of its UiRect: a row that fits across a
// landscape canvas has no room on the narrow canvas of a phone held upright, nor a column on the low
// canvas of one held sideways, so an element may take other anchors, another size and a shift there.
// The shift is added to the object's local position rather than replacing it, so a timeline that
// slides a panel in slides it the same way in every shape. Switched off, or on a screen of another
// shape, the UiRect alone counts.
class ShapeRect : public Component {
  public:
    static const FieldTable& fields();

    // The element's rect for the shape of the screen now, when it has one switched on.
    static const ShapeRect* active(const Object& element);

    // The shape of screen this rect lays its element out for.
    virtual Canvas::Shape shape() const = 0;

    RectLayout layout() const { return {anchorMin, anchorMax, pivot, size}; }

    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 size{100.0f};
    glm::vec2 offset{0.0f};  // reference units, added to the local position
};

}  // namespace engine
