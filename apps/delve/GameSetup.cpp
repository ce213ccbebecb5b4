/*
 * Gathers the type registrations of the engine's and the game's modules in one function and hooks
 * the launch work into the scene manager in another. Registration acts at once on the registry
 * passed in, while the seeding waits in the input stage until a frame runs. InstallLaunchSteps
 * therefore has to be called before the first frame for a seed to cover the whole game.
 */
#include "GameSetup.h"

#include <memory>

#include "ai/AiTypes.h"
#include "animations/AnimationTypes.h"
#include "behaviours/BehaviourTypes.h"
#include "core/CoreTypes.h"
#include "core/loading/LoadingTypes.h"
#include "engine/anim/AnimTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/fracture/RegisterFractureTypes.h"
#include "engine/nav/NavTypes.h"
#include "engine/physics/RegisterPhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/particles/ParticleTypes.h"
#include "engine/scene/SceneManager.h"
#include "engine/splines/SplineTypes.h"
#include "engine/time/Random.h"
#include "engine/ui/UiTypes.h"
#include "engine/vcam/VcamTypes.h"
#include "game/crowd/CrowdTypes.h"
#include "game/phases/PhasesTypes.h"
#include "ui/UiTypes.h"
#include "utilities/UtilitiesTypes.h"
#include "utilities/VelkMath.h"

void RegisterGameTypes(engine::TypeRegistry& types) {
    Velk::Core::RegisterTypes(types);
    Velk::Core::RegisterLoadingTypes(types);
    Velk::Animations::RegisterTypes(types);
    engine::RegisterAnimTypes(types);
    engine::RegisterAudioTypes(types);
    engine::RegisterFractureTypes(types);
    engine::RegisterNavTypes(types);
    engine::RegisterPhysicsTypes(types);
    engine::RegisterParticleTypes(types);
    engine::RegisterRenderTypes(types);
    engine::RegisterSplineTypes(types);
    engine::RegisterUiTypes(types);
    engine::RegisterVcamTypes(types);
    Velk::RegisterBehaviourTypes(types);
    Velk::Utilities::RegisterTypes(types);
    Velk::UI::RegisterTypes(types);
    Velk::RegisterAiTypes(types);
    Velk::RegisterCrowdTypes(types);
    RegisterPhasesTypes(types);
}

void InstallLaunchSteps(engine::SceneManager& scenes, std::optional<std::uint32_t> seed) {
    Velk::Core::InstallLaunchSteps(scenes);
    // Runs after the input stage's own subscriber, in the first frame only.
    auto firstFrame = std::make_shared<engine::Subscription>();
    *firstFrame = scenes.Stage(engine::FrameStage::Input).Subscribe([firstFrame, seed] {
        // The order matters: a given seed is applied second, so it overwrites the state InitSeed
        // has just set.
        Velk::Utilities::VelkMath::InitSeed();
        if (seed) {
            engine::Random::Instance().InitState(*seed);
        }
        // The handler shares ownership of its own subscription, which keeps it alive once this
        // function has returned; ending it here stops a reseed in later frames.
        firstFrame->Reset();
    });
}
