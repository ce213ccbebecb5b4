// Game-flavoured shortcuts over the math helpers: coin flips, chances and boxes of random points.
// Stateless; every draw comes from the engine's random source.
#pragma once

#include "engine/math/Math.h"
#include "engine/scene/Transform.h"

namespace Velk {

class DazavOruSugar {
public:
    static float DistanceTo(engine::Vector3 from, engine::Vector3 to);
    static float DistanceTo(const engine::Transform& from, const engine::Transform& to);
    static float Abs(float f);
    static int Abs(int f);

    static bool FlipCoin();
    // `f` is not read; it only lets the call hang off any number.
    static bool FlipCoin(float f);
    static int RandomSign(float f);
    // True when `chance` is at least a uniform draw from [0, 1].
    static bool Yes(float chance);
    static bool No(float chance);

    // Components in [-a, a] (or [0, a]) for x and z, y always 0.
    static engine::Vector3 RandomPointInsideBoxY0(float a, bool includeNegative = true);
    // Components in [-v, v] (or [0, v]) per axis.
    static engine::Vector3 RandomPointInsideBox(engine::Vector3 v, bool includeNegative = true);
};

}  // namespace Velk
