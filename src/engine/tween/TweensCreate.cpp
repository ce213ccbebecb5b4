// Making tweens: every kind takes a pooled slot and joins the end of the stepping list.
#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Transform.h"
#include "engine/time/Random.h"
#include "engine/tween/Tweens.h"

namespace engine {
namespace {

using V3 = TweenValueTraits<Vector3>;

float CheckedDuration(float duration) {
    // The negated test also catches NaN, for which duration < 0 would be false.
    if (!(duration >= 0.0f)) {
        Log::Error("a tween's duration must be 0 or more (got {}); 0 is used", duration);
        return 0.0f;
    }
    return duration;
}

}  // namespace

// The tween joins the stepping list at once and its maker fills in the rest. A bad duration is
// logged and replaced, so creation does not fail for it.
std::uint32_t Tweens::NewSlot(detail::TweenKind kind, float duration) {
    const std::uint32_t index = pool_.Acquire();
    Slot& slot = pool_[index];
    slot.kind = kind;
    slot.duration = CheckedDuration(duration);
    active_.push_back(index);
    return index;
}

// The generation tells this tween from a later one in the same recycled slot, so an old handle
// does not reach the newcomer.
TweenId Tweens::IdOf(std::uint32_t index) const {
    return TweenId{index, pool_[index].generation};
}

// Nothing is read through access here. Begin calls the getter when the tween first moves, so after
// a delay it starts from the value held then.
Tween Tweens::MakeValueTween(detail::ValueAccess access, TweenValueType type, const TweenValue& end,
                             float duration) {
    const std::uint32_t index = NewSlot(detail::TweenKind::Value, duration);
    Slot& slot = pool_[index];
    slot.access = std::move(access);
    slot.valueType = type;
    slot.shape =
        type == TweenValueType::Quaternion ? detail::TweenShape::Slerp : detail::TweenShape::Lerp;
    // Kept apart from end, which Begin or From works out later: the same input may be a
    // destination, an offset or, after From, the start.
    slot.input = end;
    return Tween(IdOf(index));
}

// Callers such as MakePunch go on to fill the slot after this returns, which is in time because
// the tween does not move before then.
Tween Tweens::MakeTransformTween(Transform& transform, TweenChannel channel,
                                 detail::TweenShape shape, const TweenValue& input,
                                 float duration) {
    const std::uint32_t index = NewSlot(detail::TweenKind::Transform, duration);
    Slot& slot = pool_[index];
    slot.channel = channel;
    slot.valueType = ChannelValueType(channel);
    slot.shape = shape;
    slot.input = input;
    slot.transform = Ref<Transform>(transform);
    // The target starts out as the transform itself but can differ; LiveTransform then treats the
    // death of either one as the end of the tween.
    slot.target = TweenTarget(transform);
    return Tween(IdOf(index));
}

Tween Tweens::Move(Transform& transform, Vector3 end, float duration) {
    return MakeTransformTween(transform, TweenChannel::Position, detail::TweenShape::Lerp,
                              V3::Pack(end), duration);
}

Tween Tweens::LocalMove(Transform& transform, Vector3 end, float duration) {
    return MakeTransformTween(transform, TweenChannel::LocalPosition, detail::TweenShape::Lerp,
                              V3::Pack(end), duration);
}

// A single number travels in the first component whatever the axis is; the channel says which axis
// is meant. MoveZ to 5 therefore packs {5, 0, 0, 0}, with no 5 in third place.
Tween Tweens::MoveX(Transform& transform, float end, float duration) {
    return MakeTransformTween(transform, TweenChannel::PositionX, detail::TweenShape::Lerp,
                              {end, 0, 0, 0}, duration);
}

Tween Tweens::MoveY(Transform& transform, float end, float duration) {
    return MakeTransformTween(transform, TweenChannel::PositionY, detail::TweenShape::Lerp,
                              {end, 0, 0, 0}, duration);
}

Tween Tweens::MoveZ(Transform& transform, float end, float duration) {
    return MakeTransformTween(transform, TweenChannel::PositionZ, detail::TweenShape::Lerp,
                              {end, 0, 0, 0}, duration);
}

Tween Tweens::LocalMoveX(Transform& transform, float end, float duration) {
    return MakeTransformTween(transform, TweenChannel::LocalPositionX, detail::TweenShape::Lerp,
                              {end, 0, 0, 0}, duration);
}

Tween Tweens::LocalMoveY(Transform& transform, float end, float duration) {
    return MakeTransformTween(transform, TweenChannel::LocalPositionY, detail::TweenShape::Lerp,
                              {end, 0, 0, 0}, duration);
}

Tween Tweens::LocalMoveZ(Transform& transform, float end, float duration) {
    return MakeTransformTween(transform, TweenChannel::LocalPositionZ, detail::TweenShape::Lerp,
                              {end, 0, 0, 0}, duration);
}

// Interpolates Euler angles with Lerp, so mode can decide how far it turns. With Shortest, Begin
// replaces the end by one chosen relative to the start, unless the tween is relative.
Tween Tweens::Rotate(Transform& transform, Vector3 endEuler, float duration, RotateMode mode) {
    const Tween tween = MakeTransformTween(transform, TweenChannel::Rotation,
                                           detail::TweenShape::Lerp, V3::Pack(endEuler), duration);
    pool_[tween.id().index].rotateMode = mode;
    return tween;
}

Tween Tweens::LocalRotate(Transform& transform, Vector3 endEuler, float duration, RotateMode mode) {
    const Tween tween = MakeTransformTween(transform, TweenChannel::LocalRotation,
                                           detail::TweenShape::Lerp, V3::Pack(endEuler), duration);
    pool_[tween.id().index].rotateMode = mode;
    return tween;
}

Tween Tweens::RotateQuaternion(Transform& transform, Quaternion end, float duration) {
    return MakeTransformTween(transform, TweenChannel::RotationQuaternion,
                              detail::TweenShape::Slerp, TweenValueTraits<Quaternion>::Pack(end),
                              duration);
}

Tween Tweens::LocalRotateQuaternion(Transform& transform, Quaternion end, float duration) {
    return MakeTransformTween(transform, TweenChannel::LocalRotationQuaternion,
                              detail::TweenShape::Slerp, TweenValueTraits<Quaternion>::Pack(end),
                              duration);
}

Tween Tweens::Scale(Transform& transform, Vector3 end, float duration) {
    return MakeTransformTween(transform, TweenChannel::Scale, detail::TweenShape::Lerp,
                              V3::Pack(end), duration);
}

// One number fills all three axes: 2 scales towards (2, 2, 2).
Tween Tweens::Scale(Transform& transform, float uniformEnd, float duration) {
    return Scale(transform, Vector3(uniformEnd), duration);
}

// Several of these can share a channel. Each remembers the offset it has applied, and WriteCurrent
// adds only the change: when the offset grows from 3 to 5, 2 is added to whatever is there.
Tween Tweens::MakeBlendable(Transform& transform, TweenChannel channel, Vector3 by,
                            float duration) {
    const Tween tween =
        MakeTransformTween(transform, channel, detail::TweenShape::Lerp, V3::Pack(by), duration);
    Slot& slot = pool_[tween.id().index];
    slot.blendable = true;
    slot.options.relative = true;
    return tween;
}

Tween Tweens::BlendableMoveBy(Transform& transform, Vector3 by, float duration) {
    return MakeBlendable(transform, TweenChannel::Position, by, duration);
}

Tween Tweens::BlendableLocalMoveBy(Transform& transform, Vector3 by, float duration) {
    return MakeBlendable(transform, TweenChannel::LocalPosition, by, duration);
}

// Begin takes the offset as it is, without shortening, so 720 runs through all 720 degrees.
Tween Tweens::BlendableRotateBy(Transform& transform, Vector3 byEuler, float duration) {
    return MakeBlendable(transform, TweenChannel::Rotation, byEuler, duration);
}

Tween Tweens::BlendableLocalRotateBy(Transform& transform, Vector3 byEuler, float duration) {
    return MakeBlendable(transform, TweenChannel::LocalRotation, byEuler, duration);
}

Tween Tweens::BlendableScaleBy(Transform& transform, Vector3 by, float duration) {
    return MakeBlendable(transform, TweenChannel::Scale, by, duration);
}

// Start and end are resolved as for a plain move, so a relative end works here too. From refuses
// jumps, while SetStartValue accepts them.
Tween Tweens::MakeJump(Transform& transform, TweenChannel channel, Vector3 end, float power,
                       int jumps, float duration) {
    const Tween tween =
        MakeTransformTween(transform, channel, detail::TweenShape::Jump, V3::Pack(end), duration);
    Slot& slot = pool_[tween.id().index];
    slot.motion.power = power;
    // Zero or a negative count becomes a single jump.
    slot.motion.jumps = std::max(jumps, 1);
    return tween;
}

Tween Tweens::Jump(Transform& transform, Vector3 end, float power, int jumps, float duration) {
    return MakeJump(transform, TweenChannel::Position, end, power, jumps, duration);
}

Tween Tweens::LocalJump(Transform& transform, Vector3 end, float power, int jumps, float duration) {
    return MakeJump(transform, TweenChannel::LocalPosition, end, power, jumps, duration);
}

Tween Tweens::MakePunch(Transform& transform, TweenChannel channel, Vector3 strength,
                        float duration, const PunchDesc& desc) {
    const Tween tween = MakeTransformTween(transform, channel, detail::TweenShape::Punch,
                                           V3::Pack(strength), duration);
    // The checked duration in the slot is used, so a negative or NaN argument counts as 0. A
    // vibrato of 10 over 0.5 seconds gives 5 oscillations, while 1 over 0.25 gives 0.25, raised to
    // 0.5.
    Slot& slot = pool_[tween.id().index];
    // At least one swing out and back, however short or slow the punch.
    slot.motion.oscillations = std::max(0.5f, desc.vibrato * static_cast<float>(slot.duration));
    slot.motion.elasticity = std::clamp(desc.elasticity, 0.0f, 1.0f);
    return tween;
}

Tween Tweens::PunchPosition(Transform& transform, Vector3 strength, float duration,
                            const PunchDesc& desc) {
    return MakePunch(transform, TweenChannel::LocalPosition, strength, duration, desc);
}

// The channel holds a quaternion while strength stays a packed Vector3, so start and input hold
// different kinds of value in this tween.
Tween Tweens::PunchRotation(Transform& transform, Vector3 strength, float duration,
                            const PunchDesc& desc) {
    return MakePunch(transform, TweenChannel::LocalRotationQuaternion, strength, duration, desc);
}

Tween Tweens::PunchScale(Transform& transform, Vector3 strength, float duration,
                         const PunchDesc& desc) {
    return MakePunch(transform, TweenChannel::Scale, strength, duration, desc);
}

// The seed is drawn once here and kept in the slot, so seeking or rewinding evaluates the shake
// with the same seed instead of drawing a new one.
Tween Tweens::MakeShake(Transform& transform, TweenChannel channel, Vector3 strength,
                        float duration, const ShakeDesc& desc) {
    const Tween tween = MakeTransformTween(transform, channel, detail::TweenShape::Shake,
                                           V3::Pack(strength), duration);
    Slot& slot = pool_[tween.id().index];
    // A vibrato of 10 over 0.25 seconds is 2.5, which rounds away from zero to 3.
    const float points = std::round(desc.vibrato * static_cast<float>(slot.duration));
    // Capped while still a float, because converting a float too large for int is undefined; the
    // floor of 1 covers a duration of 0.
    slot.motion.shakePoints = std::max(1, static_cast<int>(std::min(points, 100000.0f)));
    slot.motion.randomness = std::clamp(desc.randomness, 0.0f, 180.0f);
    slot.motion.fadeOut = desc.fadeOut;
    // Without the game's random source (a bare engine in a tool), every shake looks the same.
    slot.motion.seed = Random::HasInstance() ? Random::Instance().NextRaw() : 0u;
    return tween;
}

Tween Tweens::ShakePosition(Transform& transform, Vector3 strength, float duration,
                            const ShakeDesc& desc) {
    return MakeShake(transform, TweenChannel::LocalPosition, strength, duration, desc);
}

Tween Tweens::ShakeRotation(Transform& transform, Vector3 strength, float duration,
                            const ShakeDesc& desc) {
    return MakeShake(transform, TweenChannel::LocalRotationQuaternion, strength, duration, desc);
}

Tween Tweens::ShakeScale(Transform& transform, Vector3 strength, float duration,
                         const ShakeDesc& desc) {
    return MakeShake(transform, TweenChannel::Scale, strength, duration, desc);
}

// Starts with no length; Insert, AppendInterval and PrependInterval extend it until the sequence
// first moves.
Sequence Tweens::CreateSequence() {
    const std::uint32_t index = NewSlot(detail::TweenKind::Sequence, 0.0f);
    // A sequence's timeline runs evenly unless asked otherwise; its tweens bring their own eases.
    pool_[index].options.ease = Ease::Linear;
    return Sequence(IdOf(index));
}

// A tween of no length whose delay does the waiting: once Advance has counted it out, MoveTo goes
// straight to Finish, which raises Complete. Killing it earlier drops the call, since KillSlot
// raises only the kill event.
Tween Tweens::DelayedCall(float seconds, std::function<void()> callback, bool ignoreTimeScale) {
    const std::uint32_t index = NewSlot(detail::TweenKind::Callback, 0.0f);
    Slot& slot = pool_[index];
    // A negative or NaN delay becomes 0, which means no wait.
    slot.options.delay = seconds > 0.0f ? seconds : 0.0f;
    slot.options.ignoreTimeScale = ignoreTimeScale;
    detail::SetCallback(slot, detail::TweenEvent::Complete, std::move(callback));
    return Tween(IdOf(index));
}

}  // namespace engine
