// An axis-aligned rectangle of the UI: in an element's local units (relative to its pivot) or,
// for clip rects, in screen pixels. Origin bottom-left, y up; (x, y) is the bottom-left corner.
#pragma once

#include <algorithm>

#include "engine/math/Math.h"

namespace engine {

struct UiRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    static UiRect FromMinMax(Vector2 min, Vector2 max) {
        return {min.x, min.y, max.x - min.x, max.y - min.y};
    }

    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    // Edges included.
    bool Contains(Vector2 point) const {
        return point.x >= x && point.x <= xMax() && point.y >= y && point.y <= yMax();
    }
    // The overlap of both; an empty rect (zero size) where they do not meet.
    UiRect Intersect(const UiRect& other) const {
        const Vector2 low = glm::max(min(), other.min());
        const Vector2 high = glm::max(low, glm::min(max(), other.max()));
        return FromMinMax(low, high);
    }

    friend bool operator==(const UiRect&, const UiRect&) = default;
};

}  // namespace engine
