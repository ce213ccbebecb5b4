// Shortcuts for mapping a value between ranges and for the clockwise angle of a direction from
// straight up. Stateless.
#pragma once

#include "engine/math/Math.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"

namespace Velk {

class DadIrazerSugar {
public:
    // Maps `data` from the input range onto the output range, clamped to the input range (whose
    // ends may come in either order); an input range of zero width maps onto output.x.
    static float DoubleLerp(float data, engine::Vector2 input, engine::Vector2 output);
    // 360 minus the z Euler angle of the rotation turning world up onto to - from: the clockwise
    // angle in the XY plane, in (0, 360]; straight up (or no direction at all) gives 360.
    static float AngleBetween360(engine::Vector3 from, engine::Vector3 to);
    // The same on the transforms' positions; a null transform is a GameError.
    static float AngleBetween360(const engine::Transform* from, const engine::Transform* to);
    // Sends a live tween back to its start and kills it without completing; returns an empty
    // handle, so callers can write `t = KillTo0(t)`.
    static engine::Tween KillTo0(engine::Tween t);
};

}  // namespace Velk
