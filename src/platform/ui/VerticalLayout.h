#pragma once

#include "platform/core/Component.h"

namespace engine {

// Stacks the active children of a list container from the top down, `spacing` apart, inside `padding`
// at the top and the bottom. The container takes the height its children need, so that a scroll view
// knows how far its list goes. The children keep their own horizontal layout; their vertical anchors
// and positions give way to the stack, and their own height (times their scale) is what they take.
class VerticalLayout : public Component {
    ENGINE_COMPONENT(VerticalLayout)
  public:
    static const FieldTable& fields();

    float contentHeight() const;
    // The distance from the container's top edge to the top edge of `child`, one of its children.
    float offsetOf(const Object& child) const;

    // The height an element takes in a stack: the height its own list needs, or its rect's height,
    // before and after its scale.
    static float ownHeight(const Object& element);
    static float heightOf(const Object& element);

    float spacing = 0.0f;
    float padding = 0.0f;
};

}  // namespace engine
