// The rock generator on the tool's stage, for `generate` and `edit`: made with a seed and
// settings so that the same pair always gives the same cluster, re-seeded on demand, and baked
// with the bake followed until its mesh arrives. The scene owns the objects; this only refers
// to them.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "GeneratorSettings.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Scene.h"
#include "rocks/RockGenerator.h"

namespace rocktool {

// A generator on a new object "Rock Generator" of `scene`, set up with the engine's random
// numbers seeded by `seed`, then given `settings` and a settled layout.
RockTools::RockGenerator& CreateGenerator(engine::Scene& scene, std::uint32_t seed,
                                          std::span<const SettingValue> settings);
// New pieces and random numbers from `seed`, the settings kept; the same as a new generator
// made with that seed and the current settings.
void Reseed(RockTools::RockGenerator& generator, std::uint32_t seed);

// One bake of the generator's cluster, from the moment it starts until its mesh arrives.
class PendingBake {
public:
    // Settles the layout (see SettleLayout) and starts the generator's Bake.
    explicit PendingBake(RockTools::RockGenerator& generator);

    // The baked mesh once the bake has finished; null before, and after a failure.
    std::shared_ptr<engine::Mesh> Result() const;
    // True once the bake has ended without a mesh, could not start, or runs far longer than a
    // bake takes; the engine's log says why.
    bool Failed() const;
    // The "Baked-Rock" object, while it lives.
    engine::GameObject* target() const;

private:
    RockTools::RockGenerator::BakeJob job_;
    std::shared_ptr<engine::Mesh> before_;  // the holder's mesh when the bake started
    double startedAt_;
};

}  // namespace rocktool
