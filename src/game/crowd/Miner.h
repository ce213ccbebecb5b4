// The level record of a stickman: one shared asset per stickman level (content/settings/
// Miner_<n>.json), owned by the content library. Two stickmen are of the same level when they
// refer to the same record; merging two of them makes one copy of `mergeResult`.
#pragma once

#include "engine/content/Asset.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflection.h"

class Miner : public engine::Asset {
    DELVE_TYPE(Miner)
public:
    // The stickman template two stickmen of this level merge into; none for the highest level.
    engine::Ref<engine::GameObject> mergeResult;
    int damage = 1;                  // health a hit takes off a resource
    int stamina = 5;                 // stamina a stickman of this level starts with
    float unitScale = 1.3f;          // size on a grid cell
    float movementSpeed = 16.0f;     // walking speed in the mining field, units per second
    float stoppingDistance = 1.75f;  // reach of the look-ahead ray that finds a resource

    static void Reflect(engine::TypeBuilder<Miner>& type) {
        type.Field("mergeResult", &Miner::mergeResult)
            .Field("damage", &Miner::damage, 1)
            .Field("stamina", &Miner::stamina, 5)
            .Field("unitScale", &Miner::unitScale, 1.3f)
            .Field("movementSpeed", &Miner::movementSpeed, 16.0f)
            .Field("stoppingDistance", &Miner::stoppingDistance, 1.75f);
    }
};
