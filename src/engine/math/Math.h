// The game's geometric conventions on top of GLM: world Y is up, +Z forward, +X right; angles
// given in degrees; Euler angles apply Z, then X, then Y (roll, pitch, yaw).
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4x4 = glm::mat4;

// Colours are RGBA with components from 0 to 1.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    friend bool operator==(const Color&, const Color&) = default;
};

inline constexpr Vector3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 kRight{1.0f, 0.0f, 0.0f};

inline const Quaternion kIdentityRotation{1.0f, 0.0f, 0.0f, 0.0f};

// Rotation from Euler angles in degrees.
Quaternion Euler(Vector3 degrees);
// Euler angles in degrees, each in [0, 360), such that Euler(EulerAngles(q)) equals q.
Vector3 EulerAngles(const Quaternion& rotation);
// Turns local +Z onto `forward` keeping local +Y as close to `up` as possible. A zero forward
// gives the identity; a forward parallel to `up` keeps the direction and picks a stable up.
Quaternion LookRotation(Vector3 forward, Vector3 up = kUp);
// Rotation of `degrees` about `axis` (any length but zero).
Quaternion AngleAxis(float degrees, Vector3 axis);
// Smallest rotation turning direction `from` onto direction `to`.
Quaternion FromToRotation(Vector3 from, Vector3 to);
// Angle between two rotations in degrees.
float Angle(const Quaternion& a, const Quaternion& b);

Matrix4x4 TRS(Vector3 position, const Quaternion& rotation, Vector3 scale);

// True when no component is infinite or NaN.
bool IsFinite(Vector3 v);

}  // namespace engine
