/*
 * Maps exact, case-sensitive setting names to enum values and limits the pool size.
 */
#include "engine/render/particles/ParticleMain.h"

#include <algorithm>

namespace engine {

bool EnumFromName(std::string_view name, SimulationSpace& out) {
    if (name == "Local") {
        out = SimulationSpace::Local;
    } else if (name == "World") {
        out = SimulationSpace::World;
    } else {
        // An unknown name leaves `out` as it was.
        return false;
    }
    return true;
}

bool EnumFromName(std::string_view name, ParticleStopAction& out) {
    if (name == "None") {
        out = ParticleStopAction::None;
    } else if (name == "Disable") {
        out = ParticleStopAction::Disable;
    } else if (name == "Destroy") {
        out = ParticleStopAction::Destroy;
    } else {
        return false;
    }
    return true;
}

int ParticleMain::EffectiveMaxParticles() const {
    // -5 gives 0 and 250000 gives 100000; the maxParticles field itself keeps the value it was
    // given.
    return std::clamp(maxParticles, 0, kParticleLimit);
}

}  // namespace engine
