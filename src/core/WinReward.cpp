/*
 * Sums the reward level by level, taking the passed-level count from the progress database when
 * the caller gives no level.
 */
#include "core/WinReward.h"

#include "core/CommonGameplayFacade.h"
#include "core/GameProgressionDatabase.h"
#include "engine/base/Log.h"

namespace Velk::Core {
namespace {

int PassedLevels() {
    if (GameProgressionDatabase* db = CommonGameplayFacade::_db()) {
        return db->PassedLevels.Value();
    }
    engine::Log::Error("WinReward: no GameProgressionDatabase in the scene; level 0 is paid");
    return 0;
}

}  // namespace

float WinReward::GetRewardForCurrentLevel(int level) const {
    if (level == kPassedLevels) {
        level = PassedLevels();
    }
    float result = _startOffset;
    for (int i = 1; i <= level; ++i) {
        int increase = 0;
        // No break, so a later match overrides an earlier one. With offset 50 and chunks 50 from
        // level 0 and 100 from level 3, level 4 pays 50+50+50+100+100 = 350.
        for (const RewardChunk& chunk : _chunks) {
            if (chunk.fromLevelNumber <= i) {
                increase = chunk.rewardIncrease;
            }
        }
        result += static_cast<float>(increase);
    }
    return result;
}

}  // namespace Velk::Core
