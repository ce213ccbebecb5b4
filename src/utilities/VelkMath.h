// Random draws from the engine's one uniform source, rounding halves to even and tolerant
// comparisons. Stateless apart from the persisted launch counter that seeds the source once per
// launch (InitSeed).
#pragma once

#include "core/DataContainer.h"
#include "engine/math/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Transform.h"

namespace Velk::Utilities {

class VelkMath {
public:
    static constexpr float kDefaultTolerance = 0.01f;

    // Called once per launch, at the start of the first frame (so that the frame has a length):
    // bumps the persisted launch counter and seeds the random source from it and the frame
    // duration.
    static void InitSeed();

    // Both ends included; the ends may come in either order.
    static float Random(float min, float max);
    // The float draw over [min, max] rounded halves to even, so each end value is half as likely
    // as an inner one.
    static int Random(int min, int max);
    static float RandomByAmplitude(float amplitude);
    // 1 or -1 with equal chances.
    static int RandomSign();
    static float RandomFloat(engine::Vector2 range);
    // The integer Random over the range's components, each truncated toward zero first.
    static int RandomInt(engine::Vector2 range);

    // Components drawn x, then y, then z, each between the matching components of a and b.
    static engine::Vector3 RandomPointInsideBox(engine::Vector3 a, engine::Vector3 b);
    // Components in [-x, x], [-y, y], [-z, z]; in [0, x], [0, y], [0, z] without includeNegative.
    static engine::Vector3 RandomPointInsideBox(float x, float y, float z,
                                                bool includeNegative = true);
    static engine::Vector3 RandomPointInsideBox(float a, bool includeNegative = true);
    // z is always 0.
    static engine::Vector3 RandomPointInsideBox2D(float a, bool includeNegative = true);
    // A point inside `box` placed as if it sat on `transform` (its centre, rotation and scale
    // applied), drawn per axis, x then y then z, from the box's local extent.
    static engine::Vector3 RandomPointInsideBoxCollider(const engine::Transform& transform,
                                                        const engine::BoxCollider& box);
    // Euler angles each drawn from [-360, 360] degrees.
    static engine::Quaternion RandomRotation();

    // Halves go to the even neighbour (2.5 gives 2, -0.5 gives 0). Values beyond the int range
    // give its nearest end; NaN gives 0.
    static int Round(float val);

    static bool Almost(float a, float b, float tolerance = kDefaultTolerance);
    static bool AlmostZero(float a, float tolerance = kDefaultTolerance);
    static bool Almost(engine::Vector3 a, engine::Vector3 b, float threshold = kDefaultTolerance);
    static engine::Vector3 Multiply(engine::Vector3 a, engine::Vector3 b);

private:
    static Core::DataContainer<int> _seed;
};

}  // namespace Velk::Utilities
