/*
 * Measures a vertical stack in the container's own unscaled units, afresh on each call. Total
 * height and entry offsets both sum heightOf, which recurses through ownHeight into nested lists.
 * UiScene repeats the offset sum in its own pass, so the two must change together.
 */
#include "platform/ui/VerticalLayout.h"

#include "platform/core/Object.h"
#include "platform/ui/ShapeRect.h"
#include "platform/ui/UiRect.h"

namespace engine {

namespace {

// Removed objects linger until the frame ends; the list already closes up behind them.
bool stacked(const Object& child) {
    return child.activeSelf() && !child.destroyed();
}

}  // namespace

const FieldTable& VerticalLayout::fields() {
    static const FieldTable table = FieldTable::of<VerticalLayout>()
                                        .add("spacing", &VerticalLayout::spacing)
                                        .add("padding", &VerticalLayout::padding);
    return table;
}

float VerticalLayout::contentHeight() const {
    float height = 2.0f * padding;
    int count = 0;
    for (const auto& child : object().children()) {
        if (stacked(*child)) {
            height += heightOf(*child);
            ++count;
        }
    }
    // Spacing lies only between entries: padding 10, spacing 5 and three entries 20 high give 20 +
    // 60 + 10 = 90. An empty list is just its padding.
    return count > 0 ? height + spacing * static_cast<float>(count - 1) : height;
}

float VerticalLayout::offsetOf(const Object& child) const {
    float offset = padding;
    for (const auto& sibling : object().children()) {
        // Matched before the stacked test, so a switched-off child still gets the offset it would
        // have if shown.
        if (sibling.get() == &child) {
            break;
        }
        if (stacked(*sibling)) {
            offset += heightOf(*sibling) + spacing;
        }
    }
    return offset;
}

float VerticalLayout::ownHeight(const Object& element) {
    // An enabled list outranks shape and rect sizes, as in UiScene's placement.
    if (const auto* list = element.getComponent<VerticalLayout>(); list && list->enabled()) {
        return list->contentHeight();
    }
    if (const ShapeRect* shaped = ShapeRect::active(element)) {
        return shaped->size.y;
    }
    const auto* rect = element.getComponent<UiRect>();
    return rect ? rect->size.y : 0.0f;
}

float VerticalLayout::heightOf(const Object& element) {
    return ownHeight(element) * element.transform().localScale();
}

}  // namespace engine
