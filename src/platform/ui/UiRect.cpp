#include "platform/ui/UiRect.h"

#include "platform/ui/UiScene.h"

namespace engine {

const FieldTable& UiRect::fields() {
    static const FieldTable table = FieldTable::of<UiRect>()
                                        .add("anchorMin", &UiRect::anchorMin)
                                        .add("anchorMax", &UiRect::anchorMax)
                                        .add("pivot", &UiRect::pivot)
                                        .add("size", &UiRect::size)
                                        // Where it stands on the screen now, for a page script or a
                                        // tool that taps it: [x, y, width, height] in pixels from the
                                        // bottom left, all zero under no canvas.
                                        .computed("screenRect", [](const UiRect& r) {
                                            const Rect rect =
                                                UiScene::screenRect(r.object()).value_or(Rect{});
                                            return glm::vec4(rect.min, rect.size);
                                        });
    return table;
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
