/*
 * Builds quaternions, turns angles into unit directions, draws random vectors and empties a
 * transform of its children.
 */
#include "rocks/Extensions.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/Random.h"

namespace RockTools {

engine::Quaternion Extensions::Inverse(const engine::Quaternion& q) {
    return engine::Quaternion(q.w, -q.x, -q.y, -q.z);
}

// The engine's constructor takes w first. A half turn (pi) about (0, 1, 0) gives w near 0 and y =
// 1.
engine::Quaternion Extensions::Quaternion(float angle, engine::Vector3 axis) {
    const engine::Vector3 imaginary = axis * std::sin(angle / 2.0f);
    return engine::Quaternion(std::cos(angle / 2.0f), imaginary.x, imaginary.y, imaginary.z);
}

engine::Vector2 Extensions::RadianToVector2(float radian) {
    return {std::cos(radian), std::sin(radian)};
}

engine::Vector2 Extensions::DegreeToVector2(float degree) {
    return RadianToVector2(degree * std::numbers::pi_v<float> / 180.0f);
}

void Extensions::ClearChildrenEditor(engine::Transform& transform) {
    // Iterates over a copy, because detaching a child changes the parent's own list.
    const std::vector<engine::Transform*> children = transform.children();
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        engine::GameObject& object = (*child)->gameObject();
        object.scene().Destroy(object);
        object.transform().SetParent(nullptr);
    }
}

// The values fill a cube, not a sphere: the length can reach about 1.73, and directions towards
// the corners are more likely.
engine::Vector3 Extensions::RandomVectorFloat() {
    engine::Random& random = engine::Random::Instance();
    const float x = random.Range(-1.0f, 1.0f);
    const float y = random.Range(-1.0f, 1.0f);
    const float z = random.Range(-1.0f, 1.0f);
    return {x, y, z};
}

}  // namespace RockTools
