/*
 * Finds the blend set for a pair of cameras and turns elapsed time into the new camera's weight.
 * What FindBlend returns is just a style and a length, so WeightAt needs nothing more than the
 * time passed in.
 */
#include "engine/vcam/CameraBlend.h"

#include <algorithm>
#include <utility>

namespace engine {

// Matching is exact and case-sensitive; out is left untouched when no name fits.
bool EnumFromName(std::string_view name, BlendStyle& out) {
    static constexpr std::pair<std::string_view, BlendStyle> kNames[] = {
        {"Cut", BlendStyle::Cut},
        {"EaseInOut", BlendStyle::EaseInOut},
        {"Linear", BlendStyle::Linear},
    };
    for (const auto& [known, style] : kNames) {
        if (known == name) {
            out = style;
            return true;
        }
    }
    return false;
}

float BlendDefinition::WeightAt(float elapsed) const {
    // Also keeps zero, negative and NaN lengths out of the division below.
    if (IsCut()) {
        return 1.0f;
    }
    const float t = std::clamp(elapsed / seconds, 0.0f, 1.0f);
    if (style == BlendStyle::Linear) {
        return t;
    }
    // Smoothstep, flat at both ends: 0.5 s into a 2 s blend, t is 0.25 and the weight about 0.156.
    return t * t * (3.0f - 2.0f * t);
}

void BlendDefinition::Reflect(TypeBuilder<BlendDefinition>& type) {
    type.Field("style", &BlendDefinition::style, BlendStyle::EaseInOut)
        .Field("seconds", &BlendDefinition::seconds, 2.0f);
}

void CustomBlend::Reflect(TypeBuilder<CustomBlend>& type) {
    type.Field("from", &CustomBlend::from)
        .Field("to", &CustomBlend::to)
        .Field("style", &CustomBlend::style, BlendStyle::EaseInOut)
        .Field("seconds", &CustomBlend::seconds, 2.0f);
}

BlendDefinition FindBlend(std::span<const CustomBlend> blends, std::string_view from,
                          std::string_view to, const BlendDefinition& fallback) {
    const auto find = [&](std::string_view wantFrom, std::string_view wantTo) {
        return std::find_if(blends.begin(), blends.end(), [&](const CustomBlend& blend) {
            return blend.from == wantFrom && blend.to == wantTo;
        });
    };
    // The kind of match counts before list order: going from A to B, an entry "*" to B beats A to
    // "*" even when it is listed later.
    for (const auto& [wantFrom, wantTo] :
         {std::pair{from, to}, std::pair{CustomBlend::kAnyCamera, to},
          std::pair{from, CustomBlend::kAnyCamera}}) {
        if (const auto match = find(wantFrom, wantTo); match != blends.end()) {
            return {match->style, match->seconds};
        }
    }
    return fallback;
}

}  // namespace engine
