// Small geometric helpers of the rock tools, and clearing an object's children at once. Static
// only; every function works on the values it is given.
#pragma once

#include "engine/math/Math.h"
#include "engine/scene/Transform.h"

namespace RockTools {

class Extensions {
public:
    // The conjugate (-x, -y, -z, w): the inverse of a unit quaternion.
    static engine::Quaternion Inverse(const engine::Quaternion& q);
    // (axis * sin(angle / 2), cos(angle / 2)) for `angle` in radians; `axis` is used as given,
    // not normalised.
    static engine::Quaternion Quaternion(float angle, engine::Vector3 axis);
    static engine::Vector2 RadianToVector2(float radian);
    static engine::Vector2 DegreeToVector2(float degree);
    // Destroys every child of `transform`, from the last to the first. They leave the hierarchy
    // at once (so a new child gets sibling index 0 straight away), receive no further calls and
    // are freed at the end of the frame.
    static void ClearChildrenEditor(engine::Transform& transform);
    // Three uniform floats in [-1, 1] from the engine's Random, drawn for x, y and z in order.
    static engine::Vector3 RandomVectorFloat();
};

}  // namespace RockTools
