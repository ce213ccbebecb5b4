/*
 * Remaps a value linearly, reads a clockwise angle off a rotation and resets tweens, keeping
 * nothing between calls.
 */
#include "utilities/DadIrazerSugar.h"

#include <algorithm>

#include "core/GameError.h"

namespace Velk {

float DadIrazerSugar::DoubleLerp(float data, engine::Vector2 input, engine::Vector2 output) {
    // Ends of equal value would make the divisor below zero.
    if (input.x == input.y) {
        return output.x;
    }
    const float clamped = std::clamp(data, std::min(input.x, input.y), std::max(input.x, input.y));
    // Reversed ends need no special case: input (10, 0) with data 2.5 gives t = -7.5 / -10 = 0.75.
    const float t = (clamped - input.x) / (input.y - input.x);
    return output.x + (output.y - output.x) * t;
}

float DadIrazerSugar::AngleBetween360(engine::Vector3 from, engine::Vector3 to) {
    const engine::Vector3 direction = to - from;
    if (glm::dot(direction, direction) < 1e-12f) {
        return 360.0f;  // no rotation at all: its z angle is 0
    }
    // A direction along +x is a turn of -90 degrees about z, read as 270, so the result is 90.
    return 360.0f - engine::EulerAngles(engine::FromToRotation(engine::kUp, direction)).z;
}

float DadIrazerSugar::AngleBetween360(const engine::Transform* from, const engine::Transform* to) {
    if (from == nullptr || to == nullptr) {
        throw GameError("Value cannot be null (AngleBetween360)");
    }
    return AngleBetween360(from->position(), to->position());
}

engine::Tween DadIrazerSugar::KillTo0(engine::Tween t) {
    // The rewind has to come while the tween is still live, before Kill ends it.
    if (t.IsActive()) {
        t.Rewind();
        t.Kill();
    }
    return {};
}

}  // namespace Velk
