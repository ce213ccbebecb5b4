// How a brain moves from one virtual camera to the next: the curve and its length, with
// designer-set overrides for particular pairs of cameras (named by their objects).
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/scene/Reflection.h"

namespace engine {

enum class BlendStyle { Cut = 0, EaseInOut = 1, Linear = 2 };
bool EnumFromName(std::string_view name, BlendStyle& out);

struct BlendDefinition {
    BlendStyle style = BlendStyle::EaseInOut;
    float seconds = 2.0f;

    // A cut, or a blend too short to show: the new camera is shown at once.
    bool IsCut() const { return style == BlendStyle::Cut || !(seconds > 0.0f); }
    // The weight of the new camera `elapsed` seconds in (0 at the start, 1 at the end).
    float WeightAt(float elapsed) const;

    static void Reflect(TypeBuilder<BlendDefinition>& type);
};

// A blend for one pair of cameras; "*" stands for any camera on either side.
struct CustomBlend {
    static constexpr std::string_view kAnyCamera = "*";

    std::string from;
    std::string to;
    BlendStyle style = BlendStyle::EaseInOut;
    float seconds = 2.0f;

    static void Reflect(TypeBuilder<CustomBlend>& type);
};

// The blend from `from` to `to`: an exact pair first, then any camera to `to`, then `from` to any
// camera, else `fallback`. The first matching entry of each kind wins.
BlendDefinition FindBlend(std::span<const CustomBlend> blends, std::string_view from,
                          std::string_view to, const BlendDefinition& fallback);

}  // namespace engine
