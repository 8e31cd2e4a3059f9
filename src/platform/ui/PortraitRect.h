#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/ui/UiRect.h"

namespace engine {

// Where a UI element hangs on a screen taller than wide, in place of its UiRect: the narrow canvas of
// a phone held upright has no room for a row that fits across a landscape one, so an element may
// take other anchors, another size and a shift there. The shift is added to the object's local
// position rather than replacing it, so a timeline that slides a panel in slides it the same way
// in both shapes. Switched off, or on a landscape screen, the UiRect alone counts.
class PortraitRect : public Component {
    ENGINE_COMPONENT(PortraitRect)
  public:
    static const FieldTable& fields();

    // The element's portrait rect when the screen is taller than wide and the rect is switched on.
    static const PortraitRect* active(const Object& element);

    RectLayout layout() const { return {anchorMin, anchorMax, pivot, size}; }

    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 size{100.0f};
    glm::vec2 offset{0.0f};  // reference units, added to the local position
};

}  // namespace engine
