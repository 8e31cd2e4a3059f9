/*
 * Works out how large the canvas is on a given screen and which layout shape it gets. shape()
 * rests on size(), which rests on scaleFactor(), so a change to the scale moves the point where a
 * screen counts as low.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

namespace engine {

const FieldTable& Canvas::fields() {
    static const FieldTable table = FieldTable::of<Canvas>()
                                        .property(
                                            "enabled", [](const Canvas& c) { return c.enabled(); },
                                            [](Canvas& c, bool on) { c.setEnabled(on); })
                                        .add("sortOrder", &Canvas::sortOrder);
    return table;
}

float Canvas::scaleFactor(glm::vec2 screenSize, float pixelsPerPoint) {
    // Written as a negation so that NaN sizes end here too.
    if (!(screenSize.x > 0.0f && screenSize.y > 0.0f)) {
        return 0.0f;
    }
    const glm::vec2 reference = portrait(screenSize) ? kPortraitReferenceSize : kReferenceSize;
    const float fit = std::min(screenSize.x / reference.x, screenSize.y / reference.y);
    // Sideways at 844x390 with 1 pixel per point, fit is 390 / 2048 = 0.19 but the floor is 44 /
    // 150 = 0.293, so the canvas is about 1330 units high and shape() calls it low.
    return std::max(fit, kFingerPoints * pixelsPerPoint / kSmallestTarget);
}

Canvas::Shape Canvas::shape(glm::vec2 screenSize, float pixelsPerPoint) {
    if (portrait(screenSize)) {
        return Shape::upright;
    }
    // A sliver below the reference height is rounding, not a screen too low for the layout.
    const float lowest = kReferenceSize.y - 0.5f;
    return size(screenSize, pixelsPerPoint).y < lowest ? Shape::low : Shape::landscape;
}

glm::vec2 Canvas::size(glm::vec2 screenSize, float pixelsPerPoint) {
    const float scale = scaleFactor(screenSize, pixelsPerPoint);
    // A scale of 0 means a screen without area; dividing by it would give infinities or NaN.
    return scale > 0.0f ? screenSize / scale : glm::vec2(0.0f);
}

}  // namespace engine
