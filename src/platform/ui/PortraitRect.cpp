/*
 * Gives the upright rect the field table that ShapeRect defines, under its own type.
 */
#include "platform/ui/PortraitRect.h"

namespace engine {

const FieldTable& PortraitRect::fields() {
    static const FieldTable table = FieldTable::of<PortraitRect>().include(ShapeRect::fields());
    return table;
}

}  // namespace engine
