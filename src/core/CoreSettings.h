// The framework's settings asset (content/settings/CoreSettings.json).
#pragma once

#include "core/SingletonData.h"
#include "core/ToolsSettings.h"
#include "core/WinReward.h"

namespace Velk::Core {

// The facade's _coreData returns this class's Instance(), which is null when the asset is missing,
// so callers have to check before reading a setting.
class CoreSettings : public SingletonData<CoreSettings> {
    DELVE_TYPE(CoreSettings)
public:
    // Scenes
    float nextLevelLoadDelay = 0.0f;
    bool clearTweensOnSceneExit = true;
    // Code
    bool lazyRuntimeCreationEnabled = true;
    bool raycastDebugPauseEnabled = false;
    bool allocationEnabled = true;
    bool objectInteractorValidation = true;
    bool stateMachineOptimizedMode = false;
    // UI
    int safeZoneOffset = -90;
    WinReward winReward;
    // Gameplay
    ToolsSettings tools;

    // Each quoted name ties a field to its entry in the settings asset, so renaming one means
    // changing the content as well.
    static void Reflect(engine::TypeBuilder<CoreSettings>& type) {
        // The third argument repeats the member's initialiser, here 0.0f, so a new default has to
        // be changed in both places. The nested winReward and tools pass none.
        type.Field("nextLevelLoadDelay", &CoreSettings::nextLevelLoadDelay, 0.0f)
            .Field("clearTweensOnSceneExit", &CoreSettings::clearTweensOnSceneExit, true)
            .Field("lazyRuntimeCreationEnabled", &CoreSettings::lazyRuntimeCreationEnabled, true)
            .Field("raycastDebugPauseEnabled", &CoreSettings::raycastDebugPauseEnabled, false)
            .Field("allocationEnabled", &CoreSettings::allocationEnabled, true)
            .Field("objectInteractorValidation", &CoreSettings::objectInteractorValidation, true)
            .Field("stateMachineOptimizedMode", &CoreSettings::stateMachineOptimizedMode, false)
            .Field("safeZoneOffset", &CoreSettings::safeZoneOffset, -90)
            .Field("winReward", &CoreSettings::winReward)
            .Field("tools", &CoreSettings::tools);
    }
};

}  // namespace Velk::Core
