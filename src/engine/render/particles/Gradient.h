// A colour that changes along t from 0 to 1: colour keys and alpha keys, each blended linearly
// between neighbouring keys and held flat before the first key and after the last. Without keys
// it is opaque white. A plain value type; copies are independent.
#pragma once

#include <vector>

#include "engine/math/Math.h"

namespace engine {

struct GradientColorKey {
    float time = 0.0f;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};  // its alpha is not used: alpha keys carry opacity

    friend bool operator==(const GradientColorKey&, const GradientColorKey&) = default;
};

struct GradientAlphaKey {
    float time = 0.0f;
    float alpha = 1.0f;

    friend bool operator==(const GradientAlphaKey&, const GradientAlphaKey&) = default;
};

class Gradient {
public:
    Gradient() = default;
    // Keys may come in any order; they are kept sorted by time.
    Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);

    Color Evaluate(float t) const;

    const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
    const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }
    bool IsEmpty() const { return colorKeys_.empty() && alphaKeys_.empty(); }

    friend bool operator==(const Gradient&, const Gradient&) = default;

private:
    std::vector<GradientColorKey> colorKeys_;
    std::vector<GradientAlphaKey> alphaKeys_;
};

}  // namespace engine
