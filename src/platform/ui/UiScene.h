#pragma once

#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/ui/Rect.h"
#include "platform/ui/UiRect.h"

namespace engine {

class Engine;
class Object;

// One object under a canvas, as the backend draws it and taps find it.
struct UiElement {
    Object* object;
    Rect rect;            // screen pixels
    Rect clip;            // the part of the screen it may show in: scroll views cut their content
    float alpha;          // what its fade groups multiply its colours by
    float pixelsPerUnit;  // screen pixels per reference unit where it is drawn, for font sizes
};

// The layout of the UI: where each element of the scene's canvases is on the screen, and in which order
// they are drawn. Everything is worked out from the scene as it is now; nothing is kept between calls,
// so a panel moved by a timeline is where the timeline put it.
class UiScene {
  public:
    // The active elements under enabled canvases, back to front: canvases by sort order, then scene
    // order; within a canvas parents before children, earlier siblings before later ones. An element
    // laid out in view whose parts are still to come (LaterParts) makes them first.
    static std::vector<UiElement> elements(Engine& engine);

    // Where one element is in reference units of its canvas, whether shown or not; nullopt when it is
    // not under a canvas or the screen has no area.
    static std::optional<UiFrame> frameOf(const Object& object);
    static std::optional<Rect> screenRect(const Object& object);

    // The frame of `child` inside `parent`, whose frame is `parentFrame`: its own rect, or a stretch over
    // the parent without one; stacked by the parent's vertical layout; moved by the parent's scroll view.
    static UiFrame placeChild(const Object& parent, const UiFrame& parentFrame, const Object& child);
};

}  // namespace engine
