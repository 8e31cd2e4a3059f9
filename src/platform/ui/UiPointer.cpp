#include "platform/ui/UiPointer.h"

#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiScene.h"

namespace engine {

namespace {

bool drawsOrTaps(const Object& object) {
    const auto* image = object.getComponent<Image>();
    const auto* button = object.getComponent<Button>();
    return (image && image->enabled()) || (button && button->enabled());
}

// Only what acts on a finger takes it: a button, or a picture of a button or of a scroll view. A
// picture that is only decoration (the cover strip along the bottom, a badge) lets the finger through
// to the game, where a swipe that starts on it turns the ring or sends as anywhere else; what it
// covers stays covered.
bool actsOnTouches(const Object& object) {
    for (const Object* o = &object; o; o = o->parent()) {
        if (o->getComponent<Button>() || o->getComponent<ScrollView>()) {
            return true;
        }
    }
    return false;
}

// Why a button's canvases keep it from being tapped, or empty when none does.
std::string canvasProblem(const Object& object) {
    bool onCanvas = false;
    for (const Object* o = &object; o; o = o->parent()) {
        const auto* canvas = o->getComponent<Canvas>();
        if (!canvas) {
            continue;
        }
        if (!canvas->enabled()) {
            return "is on the hidden canvas '" + o->path() + "'";
        }
        onCanvas = true;
    }
    return onCanvas ? "" : "is not on a canvas";
}

}  // namespace

Object* UiPointer::targetAt(Engine& engine, glm::vec2 point) {
    const std::vector<UiElement> elements = UiScene::elements(engine);
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        if (it->alpha > 0.0f && it->rect.contains(point) && it->clip.contains(point) &&
            drawsOrTaps(*it->object)) {
            return actsOnTouches(*it->object) ? it->object : nullptr;
        }
    }
    return nullptr;
}

Button* UiPointer::buttonAbove(Object& object) {
    for (Object* o = &object; o; o = o->parent()) {
        if (auto* button = o->getComponent<Button>()) {
            return button;
        }
    }
    return nullptr;
}

Button* UiPointer::buttonAt(Engine& engine, glm::vec2 point) {
    Object* target = targetAt(engine, point);
    Button* button = target ? buttonAbove(*target) : nullptr;
    return button && button->enabled() ? button : nullptr;
}

bool UiPointer::tap(Engine& engine, glm::vec2 point) {
    Button* button = buttonAt(engine, point);
    if (!button) {
        return false;
    }
    button->onClick().invoke();
    return true;
}

std::string UiPointer::press(Object& object) {
    auto* button = object.getComponent<Button>();
    const std::string name = "button '" + object.path() + "'";
    if (!button) {
        return "no button at '" + object.path() + "'";
    }
    if (!object.activeInHierarchy() || object.destroyed()) {
        return name + " is switched off";
    }
    if (!button->enabled()) {
        return name + " is disabled";
    }
    if (std::string problem = canvasProblem(object); !problem.empty()) {
        return name + " " + problem;
    }
    if (FadeGroup::alphaOf(object) <= 0.0f) {
        return name + " is faded out";
    }
    button->onClick().invoke();
    return {};
}

}  // namespace engine
