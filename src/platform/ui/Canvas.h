#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace engine {

// The root of a piece of UI drawn over the 3D scene. A canvas that is not inside another covers the
// whole screen, whatever its own rect; one inside another is laid out like any element of it. A
// canvas that is switched off (the component disabled) hides everything under it and takes no taps. Canvases
// with a higher sort order are drawn over the others; equal ones in scene order, the later on top.
//
// Layout is done on a reference screen and scaled to the real one, by the one factor that keeps the
// whole reference visible: on a screen of another shape the canvas is larger than the reference in the
// other direction, so elements anchored to an edge stay at that edge and the rest keep their proportions.
// A screen taller than wide has its own, upright reference: as tall as the landscape one is wide and
// narrower than the landscape one is tall, so a phone held upright shows the interface larger than
// held sideways, where fitting the landscape width would shrink it to a third. Elements that must sit
// elsewhere on such a screen say so with a PortraitRect.
//
// On a phone fitting the reference would leave a finger too little to hit, so there the scale is never
// below the one that shows the layouts' smallest touch target (kSmallestTarget reference units) at
// kFingerPoints CSS pixels; a tablet's fit is larger, so it keeps its look. Upright the floor only
// narrows the canvas a little; held sideways it leaves the canvas lower than the reference, too low
// for the landscape layout, so such a short screen has a shape of its own, and elements that must sit
// elsewhere there say so with a ShortRect.
class Canvas : public Component {
    ENGINE_COMPONENT(Canvas)
  public:
    static constexpr glm::vec2 kReferenceSize{2732.0f, 2048.0f};
    static constexpr glm::vec2 kPortraitReferenceSize{1536.0f, 2732.0f};
    // The shortest side a finger hits without care, in CSS pixels.
    static constexpr float kFingerPoints = 44.0f;
    // The shortest side of the smallest touch target of the phone layouts, in reference units.
    static constexpr float kSmallestTarget = 150.0f;

    // Which layout a screen gets: the landscape reference, the upright one, or the low landscape of a
    // phone held sideways.
    enum class Shape { landscape, upright, low };

    static const FieldTable& fields();

    // Taller than wide: laid out on the upright reference, with the elements' PortraitRects.
    static bool portrait(glm::vec2 screenSize) { return screenSize.y > screenSize.x; }
    static Shape shape(glm::vec2 screenSize, float pixelsPerPoint = 1.0f);
    // Screen pixels per reference unit on a screen with that many pixels per CSS pixel; 0 for a
    // screen without area (a minimised window).
    static float scaleFactor(glm::vec2 screenSize, float pixelsPerPoint = 1.0f);
    // The canvas's size in reference units on that screen.
    static glm::vec2 size(glm::vec2 screenSize, float pixelsPerPoint = 1.0f);

    int sortOrder = 0;
};

}  // namespace engine
