#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace engine {

// The root of a piece of UI drawn over the 3D scene. A canvas that is not inside another covers the
// whole screen, whatever its own rect; one inside another is laid out like any element of it. A
// canvas that is switched off (the component disabled) hides everything under it and takes no taps. Canvases
// with a higher sort order are drawn over the others; equal ones in scene order, the later on top.
//
// Layout is done on the reference screen and scaled to the real one, by the one factor that keeps the
// whole reference visible: on a screen of another shape the canvas is larger than the reference in the
// other direction, so elements anchored to an edge stay at that edge and the rest keep their proportions.
class Canvas : public Component {
    ENGINE_COMPONENT(Canvas)
  public:
    static constexpr glm::vec2 kReferenceSize{2732.0f, 2048.0f};

    static const FieldTable& fields();

    // Screen pixels per reference unit; 0 for a screen without area (a minimised window).
    static float scaleFactor(glm::vec2 screenSize);
    // The canvas's size in reference units on that screen.
    static glm::vec2 size(glm::vec2 screenSize);

    int sortOrder = 0;
};

}  // namespace engine
