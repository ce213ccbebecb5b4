// The properties of a Transform that the tween shortcuts drive, read and written without any
// per-tween function objects (the fast path that keeps thousands of moves cheap).
#pragma once

#include <cstdint>

#include "engine/tween/TweenValue.h"

namespace engine {

class Transform;

enum class TweenChannel : std::uint8_t {
    Position,
    LocalPosition,
    PositionX,
    PositionY,
    PositionZ,
    LocalPositionX,
    LocalPositionY,
    LocalPositionZ,
    Rotation,       // world Euler angles in degrees
    LocalRotation,  // local Euler angles in degrees
    RotationQuaternion,
    LocalRotationQuaternion,
    Scale,  // local scale
};

TweenValueType ChannelValueType(TweenChannel channel);
TweenValue ReadChannel(const Transform& transform, TweenChannel channel);
void WriteChannel(Transform& transform, TweenChannel channel, const TweenValue& value);
// Adds the change from `previous` to `current` to what the channel holds now, so that several
// tweens adding their own changes to one property sum up. Euler channels turn by the rotation
// between the two (about world axes for Rotation, local ones for LocalRotation).
void AddToChannel(Transform& transform, TweenChannel channel, const TweenValue& previous,
                  const TweenValue& current);

}  // namespace engine
