// Game-flavoured shortcuts over the math helpers: coin flips, chances, boxes of random points and
// random kicks of bodies. Stateless; every draw comes from the engine's random source.
#pragma once

#include "engine/math/Math.h"
#include "engine/physics/Rigidbody.h"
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

    // An impulse towards `target` (none when the body is within 0.00001 of it) of a strength
    // drawn from `force`, then a random spin (RandomImpulseTorque).
    static void AddForceAndTorque(engine::Rigidbody& rb, const engine::Transform& target,
                                  engine::Vector2 force, engine::Vector2 torque);
    // A blast (a force over the next step, not an impulse) centred on `target`, with strength,
    // radius and upward modifier each drawn from its range, then a random spin.
    static void AddExplosiveForceAndTorque(engine::Rigidbody& rb, const engine::Transform& target,
                                           engine::Vector2 force, engine::Vector2 r,
                                           engine::Vector2 u, engine::Vector2 torque);

private:
    // An impulse torque whose components are drawn from [-m, m], m itself drawn from `torque`.
    static void AddRandomImpulseTorque(engine::Rigidbody& rb, engine::Vector2 torque);
};

}  // namespace Velk
