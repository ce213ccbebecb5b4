// The per-level reward table: level zero pays _startOffset, and each level from 1 up adds the
// increase of the last chunk (in list order) that applies from that level on.
#pragma once

#include <vector>

#include "engine/scene/Reflection.h"

namespace Velk::Core {

struct RewardChunk {
    DELVE_TYPE(RewardChunk)
public:
    int rewardIncrease = 50;
    int fromLevelNumber = 0;

    static void Reflect(engine::TypeBuilder<RewardChunk>& type) {
        type.Field("rewardIncrease", &RewardChunk::rewardIncrease, 50)
            .Field("fromLevelNumber", &RewardChunk::fromLevelNumber, 0);
    }
};

struct WinReward {
    DELVE_TYPE(WinReward)
public:
    std::vector<RewardChunk> _chunks{RewardChunk{}};
    float _startOffset = 50.0f;

    static void Reflect(engine::TypeBuilder<WinReward>& type) {
        type.Field("_chunks", &WinReward::_chunks)
            .Field("_startOffset", &WinReward::_startOffset, 50.0f);
    }

    static constexpr int kPassedLevels = -1;

    // The reward of `level`; kPassedLevels asks for the level given by the player's passed levels.
    float GetRewardForCurrentLevel(int level = kPassedLevels) const;
};

}  // namespace Velk::Core
