/*
 * Keeps enabled lights in a shared list and exposes a light's fields to reflection. OnEnable
 * enters the light and records its place in listSlot_, which OnDisable and the destructor pass
 * back to remove it.
 */
#include "engine/render/Light.h"

#include "engine/render/ActiveList.h"

namespace engine {

// Names must match exactly, including case; for an unknown one `out` keeps its value.
bool EnumFromName(std::string_view name, LightShadows& out) {
    static constexpr std::pair<std::string_view, LightShadows> kNames[] = {
        {"None", LightShadows::None}, {"Hard", LightShadows::Hard}, {"Soft", LightShadows::Soft}};
    for (const auto& [known, shadows] : kNames) {
        if (known == name) {
            out = shadows;
            return true;
        }
    }
    return false;
}

std::span<Light* const> Light::allLights() {
    return ActiveList<Light>::All();
}

Light::~Light() {
    ActiveList<Light>::Remove(listSlot_, &Light::listSlot_);
}

void Light::OnEnable() {
    ActiveList<Light>::Add(*this, listSlot_);
}

void Light::OnDisable() {
    ActiveList<Light>::Remove(listSlot_, &Light::listSlot_);
}

void Light::Reflect(TypeBuilder<Light>& type) {
    // The defaults repeat the member initialisers in the class.
    type.Field("color", &Light::color)
        .Field("intensity", &Light::intensity, 0.85f)
        .Field("shadows", &Light::shadows, LightShadows::Soft)
        .Field("shadowStrength", &Light::shadowStrength, 0.6f);
}

}  // namespace engine
