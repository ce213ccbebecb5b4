#include "utilities/DazavOruSugar.h"

#include "engine/time/Random.h"
#include "utilities/MathSugar.h"
#include "utilities/VelkMath.h"

namespace Velk {

using Utilities::MathSugar;
using Utilities::VelkMath;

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
    return chance >= engine::Random::Instance().value();
}

bool DazavOruSugar::No(float chance) {
    return !Yes(chance);
}

engine::Vector3 DazavOruSugar::RandomPointInsideBoxY0(float a, bool includeNegative) {
    return VelkMath::RandomPointInsideBox(a, 0.0f, a, includeNegative);
}

engine::Vector3 DazavOruSugar::RandomPointInsideBox(engine::Vector3 v, bool includeNegative) {
    return VelkMath::RandomPointInsideBox(v.x, v.y, v.z, includeNegative);
}

}  // namespace Velk
