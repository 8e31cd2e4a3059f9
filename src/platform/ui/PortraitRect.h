#pragma once

#include "platform/ui/ShapeRect.h"

namespace engine {

// An element's place on a screen taller than wide (see ShapeRect).
class PortraitRect : public ShapeRect {
    ENGINE_COMPONENT(PortraitRect)
  public:
    static const FieldTable& fields();

    Canvas::Shape shape() const override { return Canvas::Shape::upright; }
};

}  // namespace engine
