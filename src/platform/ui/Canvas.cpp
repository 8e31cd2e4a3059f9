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
    if (!(screenSize.x > 0.0f && screenSize.y > 0.0f)) {
        return 0.0f;
    }
    const bool upright = portrait(screenSize);
    const glm::vec2 reference = upright ? kPortraitReferenceSize : kReferenceSize;
    const float fit = std::min(screenSize.x / reference.x, screenSize.y / reference.y);
    return upright ? std::max(fit, kFingerPoints * pixelsPerPoint / kSmallestUprightTarget) : fit;
}

glm::vec2 Canvas::size(glm::vec2 screenSize, float pixelsPerPoint) {
    const float scale = scaleFactor(screenSize, pixelsPerPoint);
    return scale > 0.0f ? screenSize / scale : glm::vec2(0.0f);
}

}  // namespace engine
