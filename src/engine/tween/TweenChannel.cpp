/*
 * Maps each channel to one transform property and moves values between that property and the
 * packed tween form. Reads and writes use the same layout, so a value read from a channel can be
 * written back to it. Additive writes apply only the change between two tween values, as a sum for
 * positions and scale and as a relative turn for rotations. No state is kept here. A new channel
 * needs a case in every switch over the property, and the axis helpers too if it drives a single
 * axis.
 */
#include "engine/tween/TweenChannel.h"

#include "engine/scene/Transform.h"

namespace engine {
namespace {

using V3 = TweenValueTraits<Vector3>;
using Q = TweenValueTraits<Quaternion>;

// The axis a single-axis channel drives, or -1.
int AxisOf(TweenChannel channel) {
    // World and local channels share an index. The -1 must never be used as a subscript, so
    // callers ask only from inside the single-axis cases.
    switch (channel) {
        case TweenChannel::PositionX:
        case TweenChannel::LocalPositionX:
            return 0;
        case TweenChannel::PositionY:
        case TweenChannel::LocalPositionY:
            return 1;
        case TweenChannel::PositionZ:
        case TweenChannel::LocalPositionZ:
            return 2;
        default:
            return -1;
    }
}

// Decides whether a single-axis write goes through the world or the local position.
bool IsWorldAxis(TweenChannel channel) {
    return channel == TweenChannel::PositionX || channel == TweenChannel::PositionY ||
           channel == TweenChannel::PositionZ;
}

}  // namespace

TweenValueType ChannelValueType(TweenChannel channel) {
    switch (channel) {
        case TweenChannel::PositionX:
        case TweenChannel::PositionY:
        case TweenChannel::PositionZ:
        case TweenChannel::LocalPositionX:
        case TweenChannel::LocalPositionY:
        case TweenChannel::LocalPositionZ:
            return TweenValueType::Float;
        case TweenChannel::RotationQuaternion:
        case TweenChannel::LocalRotationQuaternion:
            return TweenValueType::Quaternion;
        case TweenChannel::Position:
        case TweenChannel::LocalPosition:
        case TweenChannel::Rotation:
        case TweenChannel::LocalRotation:
        case TweenChannel::Scale:
            // Leaves for the return below the switch, which also gives a value outside the enum a
            // defined result.
            break;
    }
    return TweenValueType::Vector3;
}

TweenValue ReadChannel(const Transform& transform, TweenChannel channel) {
    switch (channel) {
        case TweenChannel::Position:
            return V3::Pack(transform.position());
        case TweenChannel::LocalPosition:
            return V3::Pack(transform.localPosition());
        case TweenChannel::PositionX:
        case TweenChannel::PositionY:
        case TweenChannel::PositionZ:
            // The number sits in component 0 whichever axis it came from: a PositionY of 5 reads
            // as {5, 0, 0, 0}. WriteChannel and AddToChannel rely on this.
            return {transform.position()[AxisOf(channel)], 0.0f, 0.0f, 0.0f};
        case TweenChannel::LocalPositionX:
        case TweenChannel::LocalPositionY:
        case TweenChannel::LocalPositionZ:
            return {transform.localPosition()[AxisOf(channel)], 0.0f, 0.0f, 0.0f};
        case TweenChannel::Rotation:
            return V3::Pack(transform.eulerAngles());
        case TweenChannel::LocalRotation:
            return V3::Pack(transform.localEulerAngles());
        case TweenChannel::RotationQuaternion:
            return Q::Pack(transform.rotation());
        case TweenChannel::LocalRotationQuaternion:
            return Q::Pack(transform.localRotation());
        case TweenChannel::Scale:
            return V3::Pack(transform.localScale());
    }
    // Reached only by a value outside the enum; the result is all zeros.
    return {};
}

void WriteChannel(Transform& transform, TweenChannel channel, const TweenValue& value) {
    switch (channel) {
        case TweenChannel::Position:
            transform.SetPosition(V3::Unpack(value));
            return;
        case TweenChannel::LocalPosition:
            transform.SetLocalPosition(V3::Unpack(value));
            return;
        case TweenChannel::PositionX:
        case TweenChannel::PositionY:
        case TweenChannel::PositionZ:
        case TweenChannel::LocalPositionX:
        case TweenChannel::LocalPositionY:
        case TweenChannel::LocalPositionZ: {
            const bool world = IsWorldAxis(channel);
            // The other two axes are read afresh on each write, so separate tweens on X and Y of
            // one transform do not undo each other. Writing 5 to PositionY at (1, 2, 3) gives (1,
            // 5, 3).
            Vector3 position = world ? transform.position() : transform.localPosition();
            position[AxisOf(channel)] = value[0];
            if (world) {
                transform.SetPosition(position);
            } else {
                transform.SetLocalPosition(position);
            }
            return;
        }
        case TweenChannel::Rotation:
            // The angles become a quaternion, so whole turns drop out of the pose: 370 degrees on
            // one axis looks like 10. Spins stay visible because the tween passes through the
            // angles between.
            transform.SetRotation(Euler(V3::Unpack(value)));
            return;
        case TweenChannel::LocalRotation:
            transform.SetLocalRotation(Euler(V3::Unpack(value)));
            return;
        case TweenChannel::RotationQuaternion:
            transform.SetRotation(Q::Unpack(value));
            return;
        case TweenChannel::LocalRotationQuaternion:
            transform.SetLocalRotation(Q::Unpack(value));
            return;
        case TweenChannel::Scale:
            transform.SetLocalScale(V3::Unpack(value));
            return;
    }
}

// `previous` must be the value this tween last added, or the sum drifts. With the property at 10,
// going from 2 to 3 gives 11, whatever other tweens have contributed.
void AddToChannel(Transform& transform, TweenChannel channel, const TweenValue& previous,
                  const TweenValue& current) {
    // Only the position and scale cases use this difference; it has no meaning for quaternion
    // channels, which compute their own turn.
    const Vector3 change = V3::Unpack(current) - V3::Unpack(previous);
    switch (channel) {
        case TweenChannel::Position:
            transform.SetPosition(transform.position() + change);
            return;
        case TweenChannel::LocalPosition:
            transform.SetLocalPosition(transform.localPosition() + change);
            return;
        case TweenChannel::Scale:
            transform.SetLocalScale(transform.localScale() + change);
            return;
        // Subtracting Euler angles does not give the rotation between two poses. This turn
        // satisfies turn * previous = current, and multiplying it on the left applies it about
        // world axes.
        case TweenChannel::Rotation: {
            const Quaternion turn =
                Euler(V3::Unpack(current)) * glm::inverse(Euler(V3::Unpack(previous)));
            transform.SetRotation(turn * transform.rotation());
            return;
        }
        // Here previous * turn = current, so the turn belongs on the right, where it acts about
        // the local axes. Swapping either product would change the axes.
        case TweenChannel::LocalRotation: {
            const Quaternion turn =
                glm::inverse(Euler(V3::Unpack(previous))) * Euler(V3::Unpack(current));
            transform.SetLocalRotation(transform.localRotation() * turn);
            return;
        }
        case TweenChannel::PositionX:
        case TweenChannel::PositionY:
        case TweenChannel::PositionZ:
        case TweenChannel::LocalPositionX:
        case TweenChannel::LocalPositionY:
        case TweenChannel::LocalPositionZ: {
            // Only component 0 carries the number, so it is changed in the packed form and written
            // back, leaving the other axes as they are.
            TweenValue value = ReadChannel(transform, channel);
            value[0] += current[0] - previous[0];
            WriteChannel(transform, channel, value);
            return;
        }
        // Same order as for Rotation, without the detour through angles. If the tween went from 20
        // to 30 degrees about world up, the transform gains 10 degrees about that axis on top of
        // its present rotation.
        case TweenChannel::RotationQuaternion: {
            const Quaternion turn = Q::Unpack(current) * glm::inverse(Q::Unpack(previous));
            transform.SetRotation(turn * transform.rotation());
            return;
        }
        // Same order as for LocalRotation: the change is multiplied on the right of the present
        // local rotation.
        case TweenChannel::LocalRotationQuaternion: {
            const Quaternion turn = glm::inverse(Q::Unpack(previous)) * Q::Unpack(current);
            transform.SetLocalRotation(transform.localRotation() * turn);
            return;
        }
    }
}

}  // namespace engine
