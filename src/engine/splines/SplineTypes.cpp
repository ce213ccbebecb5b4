/*
 * Registers the spline and its follower with the type registry passed in.
 */
#include "engine/splines/SplineTypes.h"

#include "engine/splines/Spline.h"
#include "engine/splines/SplineFollower.h"

namespace engine {

void RegisterSplineTypes(TypeRegistry& types) {
    types.Register<Spline>();
    types.Register<SplineFollower>();
}

}  // namespace engine
