/*
 * Copies materials and gives access to their two colours by property name. SetColor, GetColor and
 * HasProperty compare against the same two constants, so a further colour property needs a branch
 * in all three.
 */
#include "engine/render/Material.h"

#include "engine/base/Log.h"

namespace engine {

// Carries over these four fields only: a field added to the class has to be added here, and the
// copy does not take the name.
std::unique_ptr<Material> Material::Clone() const {
    auto copy = std::make_unique<Material>();
    copy->color = color;
    copy->emissionColor = emissionColor;
    copy->useVertexColors = useVertexColors;
    copy->transparent = transparent;
    return copy;
}

bool Material::HasProperty(std::string_view property) {
    return property == kColorProperty || property == kEmissionColorProperty;
}

void Material::SetColor(std::string_view property, Color value) {
    if (property == kColorProperty) {
        color = value;
    } else if (property == kEmissionColorProperty) {
        emissionColor = value;
    } else {
        Log::Error("material '{}' has no colour property '{}'", name(), property);
    }
}

Color Material::GetColor(std::string_view property) const {
    if (property == kColorProperty) {
        return color;
    }
    if (property == kEmissionColorProperty) {
        return emissionColor;
    }
    Log::Error("material '{}' has no colour property '{}'", name(), property);
    return {0.0f, 0.0f, 0.0f, 0.0f};
}

void Material::Reflect(TypeBuilder<Material>& type) {
    // Content calls the main colour "color", whereas SetColor and GetColor know it as "_Color".
    type.Field("color", &Material::color)
        .Field("_EmissionColor", &Material::emissionColor)
        .Field("useVertexColors", &Material::useVertexColors, true)
        .Field("transparent", &Material::transparent, false);
}

}  // namespace engine
