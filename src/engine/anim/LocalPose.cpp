/*
 * Mixes two bone poses property by property with the same blends the key tracks use between keys.
 */
#include "engine/anim/LocalPose.h"

#include "engine/anim/KeyTrack.h"

namespace engine {

LocalPose Blend(const LocalPose& from, const LocalPose& to, float weight) {
    return {Interpolate(from.position, to.position, weight),
            Interpolate(from.rotation, to.rotation, weight),
            Interpolate(from.scale, to.scale, weight)};
}

}  // namespace engine
