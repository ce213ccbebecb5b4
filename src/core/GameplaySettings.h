// The game's tuning asset (content/settings/GameplaySettings.json): the level templates, crowd
// speed, prices, effect templates and sounds, and the death fade.
#pragma once

#include <vector>

#include "core/SingletonData.h"
#include "engine/audio/AudioClip.h"
#include "engine/math/Math.h"

namespace Velk::Core {

// Holds the tuning values that gameplay code shares, loaded as one asset through the inherited
// Instance(). That call can return null, so readers need a fallback. It hands out a mutable
// pointer to the same object, so a value written by one reader is seen by the others. Member
// initializers give the starting values, and Reflect ties each member to its field name.
class GameplaySettings : public SingletonData<GameplaySettings> {
    DELVE_TYPE(GameplaySettings)
public:
    std::vector<engine::Ref<engine::GameObject>> levels;  // level templates, in play order
    // The default appears here and again in Reflect; change both together, as with the other
    // numbers registered with a default.
    float stickmansSpeedHorizontal = 0.7f;
    bool isRotateMergeCamera = false;
    // A vector despite its "is" prefix; the flag is the member above.
    engine::Vector3 isRotateMergeCameraRotation{0.0f};
    float isRotateMergeCameraDistance = 0.0f;
    int debugIndex = 0;
    // Template handles start empty, so check one before creating an object from it.
    engine::Ref<engine::GameObject> miningDustFX;
    engine::Ref<engine::GameObject> miningSparkFX;
    engine::Ref<engine::GameObject> deathFX;
    engine::Ref<engine::GameObject> mergeFX;
    engine::Ref<engine::GameObject> footstepFX;
    engine::Ref<engine::GameObject> popUpFX;
    // Sounds; one clip of a list is picked at random each time.
    std::vector<engine::Ref<engine::AudioClip>> resourcesCollectedSounds;
    // Sound lists start empty too, and a random pick has to allow for a size of zero.
    std::vector<engine::Ref<engine::AudioClip>> stickmanPickUpSounds;
    std::vector<engine::Ref<engine::AudioClip>> stickmanJumpSounds;
    std::vector<engine::Ref<engine::AudioClip>> stickmanFootstepSounds;
    std::vector<engine::Ref<engine::AudioClip>> resourceHitSounds;
    // Holds sound clips, unlike the other FX members, which refer to object templates.
    std::vector<engine::Ref<engine::AudioClip>> explosionFX;
    engine::Vector2 resourceRandomScaleRange{3.0f, 4.0f};
    // Death
    engine::Color grayDeathColor{0.0f, 0.0f, 0.0f, 0.0f};
    // Zero by default, so code that divides elapsed time by this duration must handle zero first.
    float grayDeathDuration = 0.0f;
    float grayCorpseLifetime = 0.0f;
    float initialStickmanPrice = 100.0f;
    // A factor rather than an added amount: multiplying the initial 100 by 1.25 gives 125, and
    // doing so again gives 156.25.
    float priceIncreaseMultiplier = 1.25f;

    // Vectors, colours, handles and lists are registered without a default argument, so their
    // starting values stand in the member initializers alone. A new member needs its own entry
    // here to be reflected.
    static void Reflect(engine::TypeBuilder<GameplaySettings>& type) {
        using S = GameplaySettings;
        type.Field("levels", &S::levels)
            .Field("stickmansSpeedHorizontal", &S::stickmansSpeedHorizontal, 0.7f)
            .Field("isRotateMergeCamera", &S::isRotateMergeCamera, false)
            .Field("isRotateMergeCameraRotation", &S::isRotateMergeCameraRotation)
            .Field("isRotateMergeCameraDistance", &S::isRotateMergeCameraDistance, 0.0f)
            .Field("debugIndex", &S::debugIndex, 0)
            .Field("miningDustFX", &S::miningDustFX)
            .Field("miningSparkFX", &S::miningSparkFX)
            .Field("deathFX", &S::deathFX)
            .Field("mergeFX", &S::mergeFX)
            .Field("footstepFX", &S::footstepFX)
            .Field("popUpFX", &S::popUpFX)
            .Field("resourcesCollectedSounds", &S::resourcesCollectedSounds)
            .Field("stickmanPickUpSounds", &S::stickmanPickUpSounds)
            .Field("stickmanJumpSounds", &S::stickmanJumpSounds)
            .Field("stickmanFootstepSounds", &S::stickmanFootstepSounds)
            .Field("resourceHitSounds", &S::resourceHitSounds)
            .Field("explosionFX", &S::explosionFX)
            .Field("resourceRandomScaleRange", &S::resourceRandomScaleRange)
            .Field("grayDeathColor", &S::grayDeathColor)
            .Field("grayDeathDuration", &S::grayDeathDuration, 0.0f)
            .Field("grayCorpseLifetime", &S::grayCorpseLifetime, 0.0f)
            .Field("initialStickmanPrice", &S::initialStickmanPrice, 100.0f)
            .Field("priceIncreaseMultiplier", &S::priceIncreaseMultiplier, 1.25f);
    }
};

}  // namespace Velk::Core
