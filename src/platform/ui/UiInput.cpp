/*
 * Splits each frame's touches between the UI and the game and acts on the UI's share. A touch that
 * begins on a UI target gets an entry in fingers_, and while that entry exists the finger's
 * touches are kept from the game. The entry remembers the button and scroll view found at the
 * start, and later moves and the lift are judged against them. Once a drag has begun it lasts
 * until the finger is done, which rules out a click.
 */
#include "platform/ui/UiInput.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiPointer.h"
#include "platform/ui/UiScene.h"

namespace engine {

namespace {

ScrollView* scrollViewAbove(Object& object) {
    for (Object* o = &object; o; o = o->parent()) {
        if (auto* scroll = o->getComponent<ScrollView>()) {
            return scroll;
        }
    }
    return nullptr;
}

bool drags(const ScrollView* scroll) {
    return scroll && scroll->vertical && scroll->isActiveAndEnabled();
}

}  // namespace

std::vector<Touch> UiInput::route(const std::vector<Touch>& touches) {
    std::vector<Touch> game;
    for (const Touch& touch : touches) {
        if (touch.phase == TouchPhase::Began) {
            fingers_.erase(touch.fingerId);  // its end was never reported
            if (!began(touch)) {
                game.push_back(touch);
            }
            continue;
        }
        auto it = fingers_.find(touch.fingerId);
        if (it == fingers_.end()) {
            game.push_back(touch);
            continue;
        }
        if (touch.phase == TouchPhase::Moved || touch.phase == TouchPhase::Stationary) {
            moved(it->second, touch);
            continue;
        }
        // Lifted or cancelled: the finger is done before its click runs, so the button no longer
        // looks pressed while its actions work.
        const Finger finger = it->second;
        // finger is a copy, so it outlives the entry erased here. A cancelled touch also ends here
        // but clicks nothing.
        fingers_.erase(it);
        if (touch.phase == TouchPhase::Ended) {
            lifted(finger, touch);
        }
    }
    return game;
}

bool UiInput::holds(const Button& button) const {
    for (const auto& [id, finger] : fingers_) {
        if (finger.button.get() == &button && finger.over && !finger.dragging) {
            return true;
        }
    }
    return false;
}

bool UiInput::began(const Touch& touch) {
    Object* target = UiPointer::targetAt(engine_, touch.position);
    if (!target) {
        return false;
    }
    Button* button = UiPointer::buttonAbove(*target);
    Finger finger;
    // A disabled button is not remembered, yet the finger is still taken: it can scroll a list but
    // not click.
    finger.button = refTo(button && button->enabled() ? button : nullptr);
    finger.scroll = refTo(scrollViewAbove(*target));
    finger.start = touch.position;
    fingers_[touch.fingerId] = finger;
    return true;
}

void UiInput::moved(Finger& finger, const Touch& touch) {
    if (finger.dragging) {
        scroll(finger, touch.deltaPosition.y);
        return;
    }
    // Measured straight from the start, not along the path, so a finger that strays 8 pixels and
    // comes back has not begun a drag.
    if (drags(finger.scroll.get()) && glm::length(touch.position - finger.start) > kDragThreshold) {
        // The list follows the finger from where it came down, not from where the drag was noticed.
        finger.dragging = true;
        // A finger that started at y 100 and is noticed at 112 scrolls by 12 here; later moves add
        // only their own delta.
        scroll(finger, touch.position.y - finger.start.y);
        return;
    }
    if (finger.button) {
        finger.over = UiPointer::buttonAt(engine_, touch.position) == finger.button.get();
    }
}

void UiInput::lifted(const Finger& finger, const Touch& touch) {
    Button* button = finger.button.get();
    // Looked up again where the finger lifts, because over dates from the last move.
    if (!button || finger.dragging || UiPointer::buttonAt(engine_, touch.position) != button) {
        return;
    }
    button->onClick().invoke();
}

void UiInput::scroll(const Finger& finger, float up) {
    ScrollView* view = finger.scroll.get();
    if (!drags(view) || !view->content()) {
        return;
    }
    // Both rects are in pixels, like the touch, and drag uses only the ratio of travel to
    // overflow, so no conversion is needed.
    const std::optional<Rect> window = UiScene::screenRect(view->object());
    const std::optional<Rect> content = UiScene::screenRect(*view->content());
    if (window && content) {
        view->drag(up, window->size.y, content->size.y);
    }
}

}  // namespace engine
