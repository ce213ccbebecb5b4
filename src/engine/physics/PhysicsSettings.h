// The physics settings asset (content/settings/PhysicsSettings.json): gravity, whether queries
// report triggers, the layer pairs that do not collide (by layer name), the solver's passes and
// when resting bodies fall asleep (see PhysicsWorld for what each means):
//   { "type": "PhysicsSettings", "fields": { "ignoredLayerPairs": [ ["Trap", "Fire"] ],
//     "solverIterations": 8, "sleepDelay": 0.5 } }
#pragma once

#include <string>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/math/Math.h"
#include "engine/scene/Reflection.h"

namespace engine {

class PhysicsSettings final : public Asset {
    DELVE_TYPE(PhysicsSettings)
public:
    static constexpr int kSolverIterations = 6;
    static constexpr float kSleepEnergy = 0.01f;
    static constexpr float kSleepDelay = 0.3f;

    Vector3 gravity{0.0f, -9.81f, 0.0f};
    bool queriesHitTriggers = true;
    std::vector<std::vector<std::string>> ignoredLayerPairs;
    int solverIterations = kSolverIterations;
    bool splitImpulse = true;
    float sleepEnergy = kSleepEnergy;  // m²/s²
    float sleepDelay = kSleepDelay;    // seconds

    static void Reflect(TypeBuilder<PhysicsSettings>& type) {
        type.Field("gravity", &PhysicsSettings::gravity, Vector3(0.0f, -9.81f, 0.0f))
            .Field("queriesHitTriggers", &PhysicsSettings::queriesHitTriggers, true)
            .Field("ignoredLayerPairs", &PhysicsSettings::ignoredLayerPairs)
            .Field("solverIterations", &PhysicsSettings::solverIterations, kSolverIterations)
            .Field("splitImpulse", &PhysicsSettings::splitImpulse, true)
            .Field("sleepEnergy", &PhysicsSettings::sleepEnergy, kSleepEnergy)
            .Field("sleepDelay", &PhysicsSettings::sleepDelay, kSleepDelay);
    }
};

}  // namespace engine
