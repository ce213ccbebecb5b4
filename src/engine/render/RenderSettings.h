// The look of the world around the objects: the sky gradient behind everything, the ambient light
// that keeps shadowed sides readable, distance fog and how far shadows reach. One settings asset,
// content/settings/RenderSettings.json, owned by the ContentLibrary; without that file the
// renderer uses these defaults (a bright daytime sky).
#pragma once

#include "engine/content/Asset.h"
#include "engine/scene/Reflection.h"

namespace engine {

class RenderSettings : public Asset {
    DELVE_TYPE(RenderSettings)

public:
    Color skyTop{0.33f, 0.64f, 0.95f, 1.0f};
    Color skyHorizon{0.80f, 0.91f, 0.98f, 1.0f};
    Color skyBottom{0.93f, 0.88f, 0.78f, 1.0f};
    Color ambient{0.45f, 0.5f, 0.6f, 1.0f};
    bool fog = true;
    Color fogColor{0.80f, 0.91f, 0.98f, 1.0f};
    float fogStart = 40.0f;  // world units from the camera
    float fogEnd = 140.0f;
    float shadowDistance = 40.0f;  // shadows are drawn up to this far from the camera

    static void Reflect(TypeBuilder<RenderSettings>& type) {
        type.Field("skyTop", &RenderSettings::skyTop)
            .Field("skyHorizon", &RenderSettings::skyHorizon)
            .Field("skyBottom", &RenderSettings::skyBottom)
            .Field("ambient", &RenderSettings::ambient)
            .Field("fog", &RenderSettings::fog)
            .Field("fogColor", &RenderSettings::fogColor)
            .Field("fogStart", &RenderSettings::fogStart)
            .Field("fogEnd", &RenderSettings::fogEnd)
            .Field("shadowDistance", &RenderSettings::shadowDistance);
    }
};

}  // namespace engine
