#pragma once

#include <string>

#include <glm/glm.hpp>

namespace engine {

class Button;
class Engine;
class Object;

// What a point of the screen (pixels, origin at the bottom left, as touches come) lands on in the UI.
// The window backend, the headless console and the touch routing all ask here, so a tap means the same
// everywhere.
class UiPointer {
  public:
    // The topmost image or button under the point that can take it (drawn, not faded out, inside the
    // scroll views it is in), when it acts on touches: a button, or a picture of a button or of a
    // scroll view. Null over the 3D scene and over a picture that is only decoration, which neither
    // keeps the finger from the game nor lets it reach a button it covers.
    static Object* targetAt(Engine& engine, glm::vec2 point);
    // True when a touch there belongs to the UI rather than to the game.
    static bool isOverUi(Engine& engine, glm::vec2 point) { return targetAt(engine, point) != nullptr; }

    // The button that a tap at the point clicks: the nearest button at or above the target, when it is
    // enabled. A disabled button keeps the tap from what lies beneath it.
    static Button* buttonAt(Engine& engine, glm::vec2 point);
    // Clicks the button under the point; false when there is none.
    static bool tap(Engine& engine, glm::vec2 point);

    // Clicks the button on `object` as a finger's tap would, wherever it is on the screen. Empty when it
    // was clicked, otherwise why it cannot be: no button, switched off, disabled, on no canvas or a
    // hidden one, faded out.
    static std::string press(Object& object);

    // The nearest button at or above the object.
    static Button* buttonAbove(Object& object);
};

}  // namespace engine
