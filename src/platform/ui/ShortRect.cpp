/*
 * Gives the low-screen rect the field table that ShapeRect defines, under its own type.
 */
#include "platform/ui/ShortRect.h"

namespace engine {

const FieldTable& ShortRect::fields() {
    static const FieldTable table = FieldTable::of<ShortRect>().include(ShapeRect::fields());
    return table;
}

}  // namespace engine
