#include "platform/ui/UiScene.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ShapeRect.h"
#include "platform/ui/VerticalLayout.h"

namespace engine {

namespace {

// An object without a UiRect covers its parent, so plain objects can group elements.
constexpr RectLayout kStretch{{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}};

// A disabled list counts as none, so its children go by their own anchors and heights again.
const VerticalLayout* listOf(const Object& object) {
    const auto* list = object.getComponent<VerticalLayout>();
    return list && list->enabled() ? list : nullptr;
}

bool hasCanvasAbove(const Object& object) {
    for (const Object* o = object.parent(); o; o = o->parent()) {
        if (o->getComponent<Canvas>()) {
            return true;
        }
    }
    return false;
}

Rect toScreen(const Rect& rect, float pixelsPerUnit) {
    return {rect.min * pixelsPerUnit, rect.size * pixelsPerUnit};
}

float top(const UiFrame& frame) {
    return frame.origin.y + frame.size.y * frame.scale;
}

// The frame of `child` inside `parent`; `listOffset` is the child's distance from the top of the
// parent's vertical list, when the parent has one.
UiFrame place(const Object& parent, const UiFrame& parentFrame, const Object& child, float listOffset);

// The elements of one canvas in the order visited; a nested canvas opens a group of its own.
struct Group {
    int sortOrder;
    std::vector<UiElement> elements;
};

// Walks the scene once, keeping what each level hands down to the next.
class Walker {
  public:
    explicit Walker(const Input& input)
        : pixelsPerUnit_(Canvas::scaleFactor(input.screenSize(), input.pixelsPerPoint())),
          canvasSize_(Canvas::size(input.screenSize(), input.pixelsPerPoint())) {}

    void visit(Object& object) {
        if (!object.activeSelf() || object.destroyed()) {
            return;
        }
        if (object.getComponent<Canvas>()) {
            const UiFrame whole{{0.0f, 0.0f}, canvasSize_, 1.0f};
            // The group index 0 is not used: enter finds the canvas and either opens a group for
            // it or returns.
            enter(object, whole, {{0.0f, 0.0f}, canvasSize_}, 1.0f, 0);
            return;
        }
        for (const auto& child : object.children()) {
            visit(*child);
        }
    }

    std::vector<UiElement> drawOrder() {
        // Stable, so canvases with equal sortOrder keep their scene order: A, B and C with orders
        // 1, 0 and 1 come out as B, A, C.
        std::stable_sort(groups_.begin(), groups_.end(),
                         [](const Group& a, const Group& b) { return a.sortOrder < b.sortOrder; });
        std::vector<UiElement> out;
        for (Group& g : groups_) {
            out.insert(out.end(), g.elements.begin(), g.elements.end());
        }
        return out;
    }

  private:
    void enter(Object& object, const UiFrame& frame, const Rect& clip, float alpha, std::size_t group) {
        if (const Canvas* canvas = object.getComponent<Canvas>()) {
            if (!canvas->enabled()) {
                return;
            }
            group = groups_.size();
            groups_.push_back({canvas->sortOrder, {}});
        }
        // A row whose parts wait until it is seen gets them now, before its children are laid out.
        object.makeParts();
        alpha *= FadeGroup::ownFactor(object);
        const Rect rect = frame.rect();
        groups_[group].elements.push_back({&object, toScreen(rect, pixelsPerUnit_),
                                           toScreen(clip, pixelsPerUnit_), alpha,
                                           pixelsPerUnit_ * frame.scale});
        const Rect childClip = object.getComponent<ScrollView>() ? clip.intersection(rect) : clip;
        const VerticalLayout* list = listOf(object);
        if (list) {
            enterList(object, *list, frame, childClip, alpha, group);
            return;
        }
        for (const auto& child : object.children()) {
            if (child->activeSelf() && !child->destroyed()) {
                enter(*child, place(object, frame, *child, 0.0f), childClip, alpha, group);
            }
        }
    }

    // A list's entries are stacked in one pass: asking the list for each entry's offset would sum its
    // predecessors again for every entry. An entry wholly outside the part of the screen the list may
    // show in is neither laid out nor drawn, nor is anything on it (an entry keeps what it shows
    // within its own rect), so a list of ten thousand toys costs what the few in view cost. Below the
    // window's bottom edge the rest of the list is too.
    void enterList(Object& object, const VerticalLayout& list, const UiFrame& frame, const Rect& clip,
                   float alpha, std::size_t group) {
        float listOffset = list.padding;
        for (const auto& child : object.children()) {
            if (!child->activeSelf() || child->destroyed()) {
                continue;
            }
            const UiFrame placed = place(object, frame, *child, listOffset);
            const Rect rect = placed.rect();
            if (rect.max().y < clip.min.y && list.spacing >= 0.0f) {
                return;
            }
            if (rect.min.y <= clip.max().y) {
                enter(*child, placed, clip, alpha, group);
            }
            listOffset += VerticalLayout::heightOf(*child) + list.spacing;
        }
    }

    float pixelsPerUnit_;
    glm::vec2 canvasSize_;
    std::vector<Group> groups_;
};

}  // namespace

std::vector<UiElement> UiScene::elements(Engine& engine) {
    if (Canvas::scaleFactor(engine.input().screenSize()) <= 0.0f) {
        return {};
    }
    Walker walker(engine.input());
    for (const auto& root : engine.roots()) {
        walker.visit(*root);
    }
    return walker.drawOrder();
}

std::optional<UiFrame> UiScene::frameOf(const Object& object) {
    const Input& input = object.engine().input();
    if (Canvas::scaleFactor(input.screenSize()) <= 0.0f) {
        return std::nullopt;
    }
    if (object.getComponent<Canvas>() && !hasCanvasAbove(object)) {
        return UiFrame{{0.0f, 0.0f}, Canvas::size(input.screenSize(), input.pixelsPerPoint()), 1.0f};
    }
    if (!object.parent()) {
        return std::nullopt;
    }
    const std::optional<UiFrame> parent = frameOf(*object.parent());
    if (!parent) {
        return std::nullopt;
    }
    return placeChild(*object.parent(), *parent, object);
}

std::optional<Rect> UiScene::screenRect(const Object& object) {
    const std::optional<UiFrame> frame = frameOf(object);
    if (!frame) {
        return std::nullopt;
    }
    const Input& input = object.engine().input();
    return toScreen(frame->rect(), Canvas::scaleFactor(input.screenSize(), input.pixelsPerPoint()));
}

namespace {

UiFrame place(const Object& parent, const UiFrame& parentFrame, const Object& child, float listOffset) {
    const auto* rect = child.getComponent<UiRect>();
    RectLayout layout = rect ? rect->layout() : kStretch;
    glm::vec2 position(child.transform().localPosition());
    if (const ShapeRect* shaped = ShapeRect::active(child)) {
        layout = shaped->layout();
        position += shaped->offset;
    }
    const float scale = child.transform().localScale();
    if (const VerticalLayout* ownList = listOf(child)) {
        // A list is as high as its entries need, whatever its anchors would stretch it to.
        layout.size.y =
            ownList->contentHeight() - (layout.anchorMax.y - layout.anchorMin.y) * parentFrame.size.y;
    }
    if (listOf(parent)) {
        const float height = VerticalLayout::ownHeight(child);
        layout.anchorMin.y = layout.anchorMax.y = 1.0f;
        layout.size.y = height;
        position.y = -listOffset - (1.0f - layout.pivot.y) * height * scale;
    }
    UiFrame frame = UiRect::place(parentFrame, layout, position, scale);
    if (const auto* scroll = parent.getComponent<ScrollView>(); scroll && scroll->content() == &child) {
        const float viewHeight = parentFrame.size.y * parentFrame.scale;
        const float contentHeight = frame.size.y * frame.scale;
        const float raise =
            ScrollView::contentRaise(scroll->verticalNormalizedPosition(), viewHeight, contentHeight);
        frame.origin.y += top(parentFrame) + raise - top(frame);
    }
    return frame;
}

}  // namespace

UiFrame UiScene::placeChild(const Object& parent, const UiFrame& parentFrame, const Object& child) {
    const VerticalLayout* list = listOf(parent);
    // With no running offset for a single child, the list is asked for it.
    return place(parent, parentFrame, child, list ? list->offsetOf(child) : 0.0f);
}

}  // namespace engine
