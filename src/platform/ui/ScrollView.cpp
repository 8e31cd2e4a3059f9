#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"

namespace engine {

void ScrollView::describe(Fields& fields) {
    fields.property<bool>(
        "enabled", [this] { return enabled(); }, [this](const bool& on) { setEnabled(on); });
    fields.add("vertical", vertical);
    fields.property<float>(
        "verticalNormalizedPosition", [this] { return position_; },
        [this](const float& p) { setVerticalNormalizedPosition(p); });
    fields.property<Ref<Object>>(
        "content", [this] { return content_; },
        [this](const Ref<Object>& content) {
            if (const char* problem = contentProblem(content.get())) {
                throw FieldError(problem);
            }
            content_ = content;
        });
}

void ScrollView::setVerticalNormalizedPosition(float position) {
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
    return (1.0f - position) * std::max(0.0f, contentHeight - viewHeight);
}

}  // namespace engine
