#pragma once

#include "platform/ui/ShapeRect.h"

namespace engine {

// An element's place on the low landscape canvas of a phone held sideways (see ShapeRect and Canvas):
// at least 1200 units high there, where the landscape layout counts on 2048.
class ShortRect : public ShapeRect {
    ENGINE_COMPONENT(ShortRect)
  public:
    static const FieldTable& fields();

    Canvas::Shape shape() const override { return Canvas::Shape::low; }
};

}  // namespace engine
