/*
 * Keeps a list's scroll position as one number and converts between it and distances. A drag
 * divides the finger's travel by the overflow, the height by which the content exceeds the window,
 * and contentRaise multiplies by it again, so the content moves as far as the finger until it
 * reaches an end. No heights are stored; the caller passes them in.
 */
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"

namespace engine {

const FieldTable& ScrollView::fields() {
    static const FieldTable table =
        FieldTable::of<ScrollView>()
            .property(
                "enabled", [](const ScrollView& c) { return c.enabled(); },
                [](ScrollView& c, bool on) { c.setEnabled(on); })
            .add("vertical", &ScrollView::vertical)
            .property(
                "verticalNormalizedPosition", [](const ScrollView& v) { return v.position_; },
                [](ScrollView& v, float p) { v.setVerticalNormalizedPosition(p); })
            .property(
                "content", [](const ScrollView& v) { return v.content_; },
                [](ScrollView& v, const Ref<Object>& content) {
                    // Throws where setContent logs; in both cases the previous content stays.
                    if (const char* problem = v.contentProblem(content.get())) {
                        throw FieldError(problem);
                    }
                    v.content_ = content;
                });
    return table;
}

void ScrollView::setVerticalNormalizedPosition(float position) {
    // std::clamp would let NaN through, and every later drag would then compute NaN from it.
    if (std::isnan(position)) {
        return;
    }
    position_ = std::clamp(position, 0.0f, 1.0f);
}

void ScrollView::setContent(Object* content) {
    if (const char* problem = contentProblem(content)) {
        engine().log().error("scroll view '" + object().path() + "': " + problem);
        return;
    }
    content_ = content ? Ref<Object>(content->shared_from_this()) : Ref<Object>();
}

const char* ScrollView::contentProblem(const Object* content) const {
    if (content && content->parent() != &object()) {
        return "the content must be a child of the scroll view";
    }
    return nullptr;
}

void ScrollView::drag(float up, float viewHeight, float contentHeight) {
    const float overflow = contentHeight - viewHeight;
    if (overflow <= 0.0f) {
        return;
    }
    // Lifting the finger lifts the list, which shows more of its lower part.
    setVerticalNormalizedPosition(position_ - up / overflow);
}

float ScrollView::contentRaise(float position, float viewHeight, float contentHeight) {
    // With a window of 400 and content of 1000, position 1 raises by 0, 0.5 by 300 and 0 by 600,
    // where the bottom edges meet.
    return (1.0f - position) * std::max(0.0f, contentHeight - viewHeight);
}

}  // namespace engine
