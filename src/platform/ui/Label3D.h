#pragma once

#include "platform/ui/TextLabel.h"

namespace engine {

// A text standing in the 3D scene at its object's transform, such as the toy's name in the room. It
// reads the right way round to a camera looking along the object's forward axis. Its font size is a
// line height in world units.
class Label3D : public TextLabel {
    ENGINE_COMPONENT(Label3D)
  public:
    Label3D() { fontSize = 1.0f; }
};

}  // namespace engine
