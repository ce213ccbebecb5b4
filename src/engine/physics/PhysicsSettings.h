// The physics settings asset (content/settings/PhysicsSettings.json): gravity, whether queries
// report triggers, and the layer pairs that do not collide, by layer name:
//   { "type": "PhysicsSettings", "fields": { "ignoredLayerPairs": [ ["Trap", "Fire"] ] } }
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
    Vector3 gravity{0.0f, -9.81f, 0.0f};
    bool queriesHitTriggers = true;
    std::vector<std::vector<std::string>> ignoredLayerPairs;

    static void Reflect(TypeBuilder<PhysicsSettings>& type) {
        type.Field("gravity", &PhysicsSettings::gravity, Vector3(0.0f, -9.81f, 0.0f))
            .Field("queriesHitTriggers", &PhysicsSettings::queriesHitTriggers, true)
            .Field("ignoredLayerPairs", &PhysicsSettings::ignoredLayerPairs);
    }
};

}  // namespace engine
