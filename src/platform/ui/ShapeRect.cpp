/*
 * Holds the fields shared by the rects for particular screen shapes and picks the one in force for
 * an element. The choice is made afresh from the input's current screen size on each call, so it
 * follows a resized or turned screen.
 */
#include "platform/ui/ShapeRect.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"

namespace engine {

const FieldTable& ShapeRect::fields() {
    static const FieldTable table = FieldTable::of<ShapeRect>()
                                        .add("anchorMin", &ShapeRect::anchorMin)
                                        .add("anchorMax", &ShapeRect::anchorMax)
                                        .add("pivot", &ShapeRect::pivot)
                                        .add("size", &ShapeRect::size)
                                        .add("offset", &ShapeRect::offset);
    return table;
}

const ShapeRect* ShapeRect::active(const Object& element) {
    const Input& input = element.engine().input();
    const Canvas::Shape now = Canvas::shape(input.screenSize(), input.pixelsPerPoint());
    // No search is needed in landscape: null tells the caller to use the UiRect.
    if (now == Canvas::Shape::landscape) {
        return nullptr;
    }
    for (const auto& component : element.components()) {
        const auto* rect = dynamic_cast<const ShapeRect*>(component.get());
        // The first enabled match in component order wins; later ones of the same shape are
        // ignored.
        if (rect && rect->enabled() && rect->shape() == now) {
            return rect;
        }
    }
    return nullptr;
}

}  // namespace engine
