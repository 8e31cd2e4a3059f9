#pragma once

#include "platform/ui/TextLabel.h"

namespace engine {

// A text standing in the 3D scene at its object's transform, such as the toy's name in the room. It
// reads the right way round to a camera looking along the object's forward axis. Its font size is a
// line height in world units.
//
// With a plate colour of some opacity, a flat plate of that colour stands behind the text, as wide and
// as tall as the text itself plus `plateMargin` on every side, so that a short name gets a short
// plate and the text reads against the plate whatever is behind it.
class Label3D : public TextLabel {
    ENGINE_COMPONENT(Label3D)
  public:
    Label3D() { fontSize = 1.0f; }

    static const FieldTable& fields();

    Color plateColor{0.0f};    // fully transparent: no plate
    float plateMargin = 0.0f;  // world units around the text
};

}  // namespace engine
