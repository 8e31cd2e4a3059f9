/*
 * Publishes a canvas's fields and works out how its reference layout maps to a real screen.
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

float Canvas::scaleFactor(glm::vec2 screenSize) {
    // Written as a negated test so that a NaN width or height, which fails each comparison, also
    // gives 0.
    if (!(screenSize.x > 0.0f && screenSize.y > 0.0f)) {
        return 0.0f;
    }
    // On 1920x1080 the ratios are about 0.703 and 0.527; the smaller wins, so size() gives about
    // 3641x2048.
    const glm::vec2 reference = portrait(screenSize) ? kPortraitReferenceSize : kReferenceSize;
    return std::min(screenSize.x / reference.x, screenSize.y / reference.y);
}

glm::vec2 Canvas::size(glm::vec2 screenSize) {
    const float scale = scaleFactor(screenSize);
    // A factor of 0 must not reach the division.
    return scale > 0.0f ? screenSize / scale : glm::vec2(0.0f);
}

}  // namespace engine
