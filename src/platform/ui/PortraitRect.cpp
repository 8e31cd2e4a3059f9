/*
 * Publishes the upright layout's fields and decides whether that layout applies to an element.
 */
#include "platform/ui/PortraitRect.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/ui/Canvas.h"

namespace engine {

const FieldTable& PortraitRect::fields() {
    static const FieldTable table = FieldTable::of<PortraitRect>()
                                        .add("anchorMin", &PortraitRect::anchorMin)
                                        .add("anchorMax", &PortraitRect::anchorMax)
                                        .add("pivot", &PortraitRect::pivot)
                                        .add("size", &PortraitRect::size)
                                        .add("offset", &PortraitRect::offset);
    return table;
}

const PortraitRect* PortraitRect::active(const Object& element) {
    const auto* rect = element.getComponent<PortraitRect>();
    // The screen is asked at each call, so turning the device changes the answer without any
    // notice. A square screen counts as landscape, and callers must expect null and use the UiRect
    // then.
    if (!rect || !rect->enabled() || !Canvas::portrait(element.engine().input().screenSize())) {
        return nullptr;
    }
    return rect;
}

}  // namespace engine
