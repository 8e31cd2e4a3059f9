#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/ClickEvent.h"

namespace engine {

// A tappable element: a tap that comes down and lifts on it runs its click actions. It takes taps in
// its object's UiRect where nothing drawn over it takes them first; disabled (the component switched
// off) it takes none, and what lies beneath it does not get them either.
class Button : public Component {
    ENGINE_COMPONENT(Button)
  public:
    static const FieldTable& fields();

    ClickEvent& onClick() { return onClick_; }

    // While a finger holds it down: the backend then tints its image by `pressedColor`.
    bool pressed() const;

    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};

  private:
    ClickEvent onClick_{*this};
};

}  // namespace engine
