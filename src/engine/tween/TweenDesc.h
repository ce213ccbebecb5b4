// The options of a tween, with their defaults in one place. A tween starts with these values;
// Tween's chainable setters change one each, Tween::Set applies a whole TweenDesc.
#pragma once

#include <cstdint>

#include "engine/tween/Ease.h"

namespace engine {

enum class LoopType : std::uint8_t {
    Restart,      // every loop plays from the start again
    Yoyo,         // odd loops play backwards
    Incremental,  // every loop continues from where the last one ended
};

// Which pass of the frame advances the tween.
enum class UpdateType : std::uint8_t {
    Normal,  // the Tweens stage, after Update and routines
    Late,    // the start of the Cameras stage, after LateUpdate
    Fixed,   // every physics step, by the fixed step
    Manual,  // only Tweens::ManualUpdate
};

enum class RotateMode : std::uint8_t {
    Shortest,   // each Euler angle turns the short way (never more than 180 degrees)
    FullTurns,  // angles are taken as given: 360 on an axis spins once around it
};

struct TweenDesc {
    float delay = 0.0f;  // seconds before the tween starts; negative counts as 0
    int loops = 1;       // -1: endless; 0 counts as 1
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    EaseParams easeParams;
    bool relative = false;         // the end is an offset from the value at the start
    bool ignoreTimeScale = false;  // advance by real time
    bool autoKill = true;          // killed once complete; off keeps it for Restart or Rewind
    UpdateType updateType = UpdateType::Normal;
};

// A punch swings out towards its strength and back through its start, fading to rest at the start.
struct PunchDesc {
    float vibrato = 10.0f;    // swings per second
    float elasticity = 1.0f;  // 0: never past the start; 1: as far back as forward
};

// A shake jumps between random offsets of its strength, ending at its start.
struct ShakeDesc {
    float vibrato = 10.0f;     // offsets visited per second
    float randomness = 90.0f;  // degrees an offset may turn away from straight back and forth
    bool fadeOut = true;       // the offsets shrink to nothing over the shake
};

}  // namespace engine
