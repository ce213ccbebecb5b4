// One tween's whole state as the pool stores it. Internal to the tween engine: game code holds
// Tween handles, never slots. A slot is reused for a new tween once the old one is killed and no
// tween code is running; its generation then changes, so old handles read dead.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/math/AnimationCurve.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenChannel.h"
#include "engine/tween/TweenDesc.h"
#include "engine/tween/TweenTarget.h"
#include "engine/tween/TweenValue.h"
#include "engine/tween/ValueAccess.h"

namespace engine::detail {

inline constexpr std::uint32_t kNoSlot = 0xFFFFFFFFu;

enum class SlotState : std::uint8_t { Free, Alive, Killed };

enum class TweenKind : std::uint8_t {
    Value,      // a getter/setter pair
    Transform,  // a Transform property, written directly
    Sequence,   // drives its child tweens
    Callback,   // no value: a delayed call, or a callback inside a sequence
};

// How the value between start and end is formed.
enum class TweenShape : std::uint8_t { Lerp, Slerp, Punch, Shake, Jump };

enum class TweenEvent : std::uint8_t { Start, Update, StepComplete, Complete, Kill, Count };

inline constexpr std::uint8_t EventBit(TweenEvent event) {
    return static_cast<std::uint8_t>(1u << static_cast<unsigned>(event));
}

// Parameters of the punch, shake and jump shapes.
struct MotionParams {
    float power = 0.0f;
    int jumps = 1;
    float oscillations = 1.0f;
    float elasticity = 1.0f;
    float randomness = 90.0f;
    int shakePoints = 1;
    bool fadeOut = true;
    std::uint32_t seed = 0;
};

// Where a tween sits in a sequence, and for a sequence, its children in timeline order.
struct SequenceLinks {
    std::uint32_t parent = kNoSlot;
    std::uint32_t firstChild = kNoSlot;
    std::uint32_t lastChild = kNoSlot;
    std::uint32_t previousSibling = kNoSlot;
    std::uint32_t nextSibling = kNoSlot;
    double startInParent = 0.0;
    // A sequence's own bookkeeping: where Join places the next entry, and the time its children
    // were last sought to (which tells forward from backward seeking).
    double lastEntryStart = 0.0;
    double cursor = 0.0;
};

// The fields every step of every tween reads come first, so that a step touches few cache lines.
struct TweenSlot {
    std::uint32_t generation = 1;
    // Changes whenever the play head is moved, so that a move interrupted by a callback that moved
    // the tween itself (Restart from OnStepComplete, say) stops instead of overwriting it.
    std::uint32_t moveSerial = 0;
    SlotState state = SlotState::Free;
    TweenKind kind = TweenKind::Value;
    TweenChannel channel = TweenChannel::Position;
    TweenShape shape = TweenShape::Lerp;
    TweenValueType valueType = TweenValueType::Float;
    RotateMode rotateMode = RotateMode::Shortest;
    std::uint8_t callbackMask = 0;  // EventBit of every callback that is set
    bool blendable = false;
    bool startFixed = false;  // From() or SetStartValue: the start is not read when it starts
    bool endFixed = false;    // From(): the end was read when From() was called
    bool started = false;
    bool playing = true;
    bool backwards = false;
    bool complete = false;
    bool nested = false;  // inside a sequence (links.parent is set)

    TweenDesc options;
    double duration = 0.0;  // of one loop
    double delayElapsed = 0.0;
    double position = 0.0;  // since the delay, over all loops
    TweenTarget target;
    Ref<Transform> transform;
    TweenValue start{};
    TweenValue end{};
    TweenValue input{};    // the value given: the end, an offset when relative, or a strength
    TweenValue applied{};  // a blendable tween's share, already added to the target

    MotionParams motion;
    AnimationCurve curve;
    ValueAccess access;
    std::array<std::function<void()>, static_cast<std::size_t>(TweenEvent::Count)> callbacks;
    std::optional<int> intId;
    std::optional<std::string> stringId;
    SequenceLinks links;
};

inline void SetCallback(TweenSlot& slot, TweenEvent event, std::function<void()> callback) {
    if (callback) {
        slot.callbackMask |= EventBit(event);
    } else {
        slot.callbackMask &= static_cast<std::uint8_t>(~EventBit(event));
    }
    slot.callbacks[static_cast<std::size_t>(event)] = std::move(callback);
}

}  // namespace engine::detail
