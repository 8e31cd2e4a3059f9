#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/ui/Rect.h"

namespace engine {

// How a rect hangs in its parent: anchors are fractions of the parent rect (equal anchors pin a point,
// different ones stretch with the parent), the pivot is the fraction of the rect itself that the
// position moves, and size is added to the anchored span.
struct RectLayout {
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 size{100.0f};
};

// Where a UI element is, in reference units of its canvas: its bottom left corner, its size in its own
// units and the scale it is drawn at (the product of the local scales from the canvas down), which its
// children are scaled by too. The size is kept unscaled so that a panel popping up from scale 0 still
// lays out its children.
struct UiFrame {
    glm::vec2 origin{0.0f};
    glm::vec2 size{0.0f};
    float scale = 1.0f;

    Rect rect() const { return {origin, size * scale}; }

    friend bool operator==(const UiFrame&, const UiFrame&) = default;
};

// The rect of a UI element. Its position is the object's local position (x, y in reference units from
// its anchor point; z is ignored), so game code and timelines move panels through the transform like
// any other object. Rotation is ignored; the uniform local scale grows the rect around its pivot.
class UiRect : public Component {
    ENGINE_COMPONENT(UiRect)
  public:
    static const FieldTable& fields();

    RectLayout layout() const { return {anchorMin, anchorMax, pivot, size}; }

    // The frame of a child laid out by `layout` at `position` with local scale `scale` in `parent`.
    static UiFrame place(const UiFrame& parent, const RectLayout& layout, glm::vec2 position, float scale);

    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 size{100.0f};
};

}  // namespace engine
