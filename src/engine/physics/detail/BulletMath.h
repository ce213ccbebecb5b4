// Conversions between the game's GLM types and Bullet's, for the physics adapter only.
#pragma once

#include <LinearMath/btTransform.h>

#include "engine/math/Math.h"

namespace engine::physics_detail {

inline btVector3 ToBullet(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion ToBullet(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
inline btTransform ToBullet(Vector3 position, const Quaternion& rotation) {
    return btTransform(ToBullet(rotation), ToBullet(position));
}
inline Vector3 ToVector(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quaternion ToQuaternion(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

}  // namespace engine::physics_detail
