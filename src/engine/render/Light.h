// A directional light: it shines along its transform's +Z with one colour and intensity over the
// whole scene, and may cast the one shadow map. The renderer lights with the first enabled light
// and takes shadows from it.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "engine/scene/Reflection.h"

namespace engine {

// Hard shadows take one sample of the shadow map, soft ones blur its edge.
enum class LightShadows { None, Hard, Soft };
bool EnumFromName(std::string_view name, LightShadows& out);

class Light : public Component {
    DELVE_TYPE(Light)

public:
    Color color{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity = 0.85f;
    LightShadows shadows = LightShadows::Soft;
    float shadowStrength = 0.6f;  // 0 leaves shadowed places lit, 1 keeps only ambient light there

    Vector3 direction() const { return transform().forward(); }

    // Every enabled light, in the order they were enabled.
    static std::span<Light* const> allLights();

    // Leaves the list of enabled ones even when freed without being disabled first.
    ~Light() override;

    static void Reflect(TypeBuilder<Light>& type);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::ptrdiff_t listSlot_ = -1;
};

}  // namespace engine
