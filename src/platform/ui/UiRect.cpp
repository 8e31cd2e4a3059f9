#include "platform/ui/UiRect.h"

namespace engine {

void UiRect::describe(Fields& fields) {
    fields.add("anchorMin", anchorMin);
    fields.add("anchorMax", anchorMax);
    fields.add("pivot", pivot);
    fields.add("size", size);
}

UiFrame UiRect::place(const UiFrame& parent, const RectLayout& layout, glm::vec2 position, float scale) {
    // Worked out in the parent's own, unscaled units from its bottom left, then scaled into the canvas.
    const glm::vec2 anchorLow = layout.anchorMin * parent.size;
    const glm::vec2 anchorHigh = layout.anchorMax * parent.size;
    const glm::vec2 ownSize = glm::max(anchorHigh - anchorLow + layout.size, glm::vec2(0.0f));
    const glm::vec2 pivotPoint = anchorLow + (anchorHigh - anchorLow) * layout.pivot + position;
    const glm::vec2 low = pivotPoint - layout.pivot * ownSize * scale;
    return {parent.origin + low * parent.scale, ownSize, parent.scale * scale};
}

}  // namespace engine
