// The part of an image's rect that a fill amount shows, as an outline to fan from its first
// point. Horizontal and vertical fills grow from one edge; a radial fill sweeps around the
// centre from an edge's midpoint, clockwise unless told otherwise.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Math.h"
#include "engine/ui/UiRect.h"

namespace engine {

enum class FillMethod : std::uint8_t { Horizontal = 0, Vertical = 1, Radial360 = 2 };

// Where a fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom,
// 1 right, 2 top, 3 left. Other numbers count as 0.
struct FillSettings {
    FillMethod method = FillMethod::Horizontal;
    int origin = 0;
    float amount = 1.0f;  // clamped to 0..1; not-a-number shows nothing
    bool clockwise = true;
};

// Empty when nothing shows. A radial outline starts with the centre.
std::vector<Vector2> FillOutline(const UiRect& rect, const FillSettings& fill);

}  // namespace engine
