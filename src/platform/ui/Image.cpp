/*
 * Publishes an image's fields and mixes its own colour with that of its material.
 */
#include "platform/ui/Image.h"

namespace engine {

const FieldTable& Image::fields() {
    static const FieldTable table = FieldTable::of<Image>()
                                        .property(
                                            "enabled", [](const Image& c) { return c.enabled(); },
                                            [](Image& c, bool on) { c.setEnabled(on); })
                                        .add("sprite", &Image::sprite)
                                        .add("color", &Image::color)
                                        .add("material", &Image::material);
    return table;
}

Color Image::shownColor() const {
    // Worked out at each call rather than stored, so a change to a shared material shows in every
    // image that holds it.
    return material ? color * material->color(Material::kBaseColor) : color;
}

}  // namespace engine
