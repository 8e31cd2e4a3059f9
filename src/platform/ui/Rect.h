#pragma once

#include <glm/glm.hpp>

namespace engine {

// An axis-aligned rectangle, origin at the bottom left like touch positions: UI rects on the screen,
// a sprite's area of its picture.
struct Rect {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};

    glm::vec2 max() const { return min + size; }
    // Edges included, so that a tap on the border of two buttons hits one of them, not neither.
    bool contains(glm::vec2 point) const {
        return point.x >= min.x && point.y >= min.y && point.x <= min.x + size.x && point.y <= min.y + size.y;
    }
    // The common part of two rects; empty (zero size) when they do not meet.
    Rect intersection(const Rect& other) const {
        const glm::vec2 low = glm::max(min, other.min);
        const glm::vec2 high = glm::max(low, glm::min(max(), other.max()));
        return {low, high - low};
    }

    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine
