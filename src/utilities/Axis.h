// One of the three local axes, as content names it (0, 1, 2).
#pragma once

#include <cstdint>

#include "engine/math/Math.h"

namespace Velk::Common {

enum class Axis : std::int32_t { X = 0, Y = 1, Z = 2 };

// `value` along the axis, zero on the other two.
inline engine::Vector3 OnAxis(Axis axis, float value) {
    switch (axis) {
        case Axis::X:
            return {value, 0.0f, 0.0f};
        case Axis::Y:
            return {0.0f, value, 0.0f};
        case Axis::Z:
            return {0.0f, 0.0f, value};
    }
    return engine::Vector3(0.0f);
}

}  // namespace Velk::Common
