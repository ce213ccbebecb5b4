// Reads a gradient field from content:
//     {"colorKeys": [[time, colour], ...], "alphaKeys": [[time, alpha], ...]}
// Either list may be left out; colours take any colour form but carry no alpha of their own.
#pragma once

#include <nlohmann/json.hpp>

#include "engine/render/particles/Gradient.h"
#include "engine/scene/FieldTraits.h"

namespace engine {

template <>
struct FieldTraits<Gradient> : PlainCopy<Gradient> {
    static void Decode(const nlohmann::json& value, Gradient& out, DecodeContext& context);
};

}  // namespace engine
