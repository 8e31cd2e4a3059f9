#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {

// A window onto a list taller than itself. Its own rect is the window: its content (a child object,
// usually a vertical layout) is drawn and tapped only inside it. Where the content sits vertically
// follows from the normalised position alone, 1 showing the top of the content and 0 its bottom, so a
// position set before the list is filled still holds once it is. Content shorter than the window
// stays at the top. Disabling the component or switching `vertical` off stops finger drags; the
// position and the clipping stay.
class ScrollView : public Component {
    ENGINE_COMPONENT(ScrollView)
  public:
    static const FieldTable& fields();

    float verticalNormalizedPosition() const { return position_; }
    // Kept within 0..1; a value that is not a number leaves the position as it was.
    void setVerticalNormalizedPosition(float position);

    Object* content() const { return content_.get(); }
    // The content must be a child of the scroll view's object; anything else is refused and logged.
    void setContent(Object* content);

    // A finger moved `up` reference units over a window `viewHeight` high showing `contentHeight`.
    void drag(float up, float viewHeight, float contentHeight);

    // Where the content's top edge goes, measured up from the window's top edge.
    static float contentRaise(float position, float viewHeight, float contentHeight);

    bool vertical = true;

  private:
    // Why `content` cannot be this view's content, or nullptr when it can.
    const char* contentProblem(const Object* content) const;

    Ref<Object> content_;
    float position_ = 1.0f;
};

}  // namespace engine
