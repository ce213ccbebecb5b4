/*
 * Converts between layer names, layer numbers and bit masks, using the content library for the
 * names. GetMask and the JSON decoder both build a mask from names through NameToLayer, but
 * GetMask logs and skips an unknown name while the decoder reports a failure.
 */
#include "engine/physics/LayerMask.h"

#include "engine/base/Log.h"
#include "engine/content/ContentLibrary.h"

namespace engine {

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> layerNames) {
    LayerMask mask;
    for (std::string_view name : layerNames) {
        const int layer = NameToLayer(name);
        if (layer < 0) {
            Log::Error("LayerMask::GetMask: there is no layer named '{}'", name);
            continue;
        }
        // Each layer sets its own bit, so layers 2 and 5 give 4 | 32 = 36, and a repeated name
        // changes nothing.
        mask.value |= 1u << layer;
    }
    return mask;
}

int LayerMask::NameToLayer(std::string_view layerName) {
    return ContentLibrary::HasInstance() ? ContentLibrary::Instance().LayerFromName(layerName) : -1;
}

std::string LayerMask::LayerToName(int layer) {
    return ContentLibrary::HasInstance() ? ContentLibrary::Instance().LayerName(layer)
                                         : std::string();
}

void FieldTraits<LayerMask>::Decode(const nlohmann::json& value, LayerMask& out,
                                    DecodeContext& context) {
    // A number is taken as the raw bit mask, not as a layer index: 4 means layer 2.
    if (value.is_number_integer()) {
        FieldTraits<std::uint32_t>::Decode(value, out.value, context);
        return;
    }
    if (!value.is_array()) {
        context.Fail("a layer mask number or a list of layer names", value);
    }
    LayerMask mask;
    for (std::size_t i = 0; i < value.size(); ++i) {
        DecodePath path(context, i);
        if (!value[i].is_string()) {
            context.Fail("a layer name", value[i]);
        }
        const int layer = LayerMask::NameToLayer(value[i].get<std::string>());
        if (layer < 0) {
            // Fail must not return here, since a negative layer cannot be used as a shift count.
            context.Fail("the name of a layer", value[i]);
        }
        mask.value |= 1u << layer;
    }
    // The result is assigned only after the whole list is read; an empty list gives an empty mask.
    out = mask;
}

}  // namespace engine
