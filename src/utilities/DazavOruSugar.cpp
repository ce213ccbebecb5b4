/*
 * Forwards distances, absolute values, signs and random boxes to MathSugar and VelkMath, and
 * builds chances and physics kicks on top of them. Both kicks push the body first, each in its own
 * way, and then share one helper for the random spin. The Vector2 arguments of the kicks are
 * ranges, from which a fresh value is drawn on every call.
 */
#include "utilities/DazavOruSugar.h"

#include "engine/time/Random.h"
#include "utilities/MathSugar.h"
#include "utilities/VelkMath.h"

namespace Velk {

using Utilities::MathSugar;
using Utilities::VelkMath;

namespace {

// Offsets no longer than this count as no direction, which keeps the normalisation from dividing
// by zero.
constexpr float kNoDirection = 0.00001f;

}  // namespace

float DazavOruSugar::DistanceTo(engine::Vector3 from, engine::Vector3 to) {
    return MathSugar::DistanceTo(from, to);
}

float DazavOruSugar::DistanceTo(const engine::Transform& from, const engine::Transform& to) {
    return MathSugar::DistanceTo(from, to);
}

float DazavOruSugar::Abs(float f) {
    return MathSugar::Abs(f);
}

int DazavOruSugar::Abs(int f) {
    return MathSugar::Abs(f);
}

bool DazavOruSugar::FlipCoin() {
    return VelkMath::RandomSign() > 0;
}

bool DazavOruSugar::FlipCoin(float) {
    return FlipCoin();
}

int DazavOruSugar::RandomSign(float) {
    return VelkMath::RandomSign();
}

bool DazavOruSugar::Yes(float chance) {
    // A chance of 1 or more always succeeds and a negative one never does; 0 still succeeds on a
    // draw of exactly 0.
    return chance >= engine::Random::Instance().value();
}

bool DazavOruSugar::No(float chance) {
    // Makes a draw of its own, so calling Yes and then No with the same chance may give the same
    // answer twice.
    return !Yes(chance);
}

engine::Vector3 DazavOruSugar::RandomPointInsideBoxY0(float a, bool includeNegative) {
    return VelkMath::RandomPointInsideBox(a, 0.0f, a, includeNegative);
}

engine::Vector3 DazavOruSugar::RandomPointInsideBox(engine::Vector3 v, bool includeNegative) {
    return VelkMath::RandomPointInsideBox(v.x, v.y, v.z, includeNegative);
}

void DazavOruSugar::AddForceAndTorque(engine::Rigidbody& rb, const engine::Transform& target,
                                      engine::Vector2 force, engine::Vector2 torque) {
    const engine::Vector3 offset = target.position() - rb.position();
    const float length = glm::length(offset);
    const engine::Vector3 direction =
        length > kNoDirection ? offset / length : engine::Vector3(0.0f);
    // The strength is drawn even when the direction is zero; a negative strength pushes the body
    // away from the target.
    rb.AddForce(direction * VelkMath::RandomFloat(force), engine::ForceMode::Impulse);
    AddRandomImpulseTorque(rb, torque);
}

void DazavOruSugar::AddExplosiveForceAndTorque(engine::Rigidbody& rb,
                                               const engine::Transform& target,
                                               engine::Vector2 force, engine::Vector2 r,
                                               engine::Vector2 u, engine::Vector2 torque) {
    // Separate statements fix the order of the three draws; as arguments of one call their order
    // would be unspecified.
    const float strength = VelkMath::RandomFloat(force);
    const float radius = VelkMath::RandomFloat(r);
    const float upwards = VelkMath::RandomFloat(u);
    rb.AddExplosionForce(strength, target.position(), radius, upwards, engine::ForceMode::Force);
    AddRandomImpulseTorque(rb, torque);
}

void DazavOruSugar::AddRandomImpulseTorque(engine::Rigidbody& rb, engine::Vector2 torque) {
    // Two stages: a torque range of (2, 5) may give m = 3, and then each component lies in [-3,
    // 3].
    const float m = VelkMath::RandomFloat(torque);
    rb.AddTorque(VelkMath::RandomPointInsideBox(m), engine::ForceMode::Impulse);
}

}  // namespace Velk
