// A set of the 32 layers, as queries take it. Layer names come from the content library (the
// built-in ones and those of content/layers.json). Content writes a mask as its number or as a
// list of layer names: "layerMask": ["Trap", "Fire"].
#pragma once

#include <cstdint>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/scene/FieldTraits.h"

namespace engine {

struct LayerMask {
    static constexpr int kLayerCount = 32;
    static constexpr int kIgnoreRaycastLayer = 2;

    std::uint32_t value = 0;

    static constexpr LayerMask Everything() { return {0xffffffffu}; }
    static constexpr LayerMask Nothing() { return {0u}; }
    // Every layer but "Ignore Raycast": what queries use unless told otherwise.
    static constexpr LayerMask DefaultRaycastLayers() { return {~(1u << kIgnoreRaycastLayer)}; }
    static constexpr LayerMask Of(int layer) {
        return {layer >= 0 && layer < kLayerCount ? 1u << layer : 0u};
    }

    // The layers named; unknown names are logged and left out.
    static LayerMask GetMask(std::initializer_list<std::string_view> layerNames);
    // -1 for a name no layer has (or when no content library is loaded).
    static int NameToLayer(std::string_view layerName);
    // Empty for a layer without a name.
    static std::string LayerToName(int layer);

    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < kLayerCount && (value & (1u << layer)) != 0;
    }
    friend constexpr LayerMask operator|(LayerMask a, LayerMask b) { return {a.value | b.value}; }
    friend constexpr LayerMask operator~(LayerMask a) { return {~a.value}; }
    friend constexpr bool operator==(LayerMask, LayerMask) = default;
};

template <>
struct FieldTraits<LayerMask> : PlainCopy<LayerMask> {
    static void Decode(const nlohmann::json& value, LayerMask& out, DecodeContext& context);
};

}  // namespace engine
