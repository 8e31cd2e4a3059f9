/*
 * Adds the plate's fields to those of TextLabel, whose table is included so that the text's own
 * fields stay available here.
 */
#include "platform/ui/Label3D.h"

namespace engine {

const FieldTable& Label3D::fields() {
    static const FieldTable table = FieldTable::of<Label3D>()
                                        .include(TextLabel::fields())
                                        .add("plateColor", &Label3D::plateColor)
                                        .add("plateMargin", &Label3D::plateMargin);
    return table;
}

}  // namespace engine
