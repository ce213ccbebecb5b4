// Settings of the authoring tools kept inside CoreSettings; they have no effect on play.
#pragma once

#include "engine/math/Math.h"
#include "engine/scene/Reflection.h"

namespace Velk::Core {

struct ToolsSettings {
    DELVE_TYPE(ToolsSettings)
public:
    engine::Vector2 palettePosition{10.0f, 10.0f};
    engine::Vector2 paletteSize{240.0f, 320.0f};
    bool showToolbars = true;
    int importerMode = 0;

    static void Reflect(engine::TypeBuilder<ToolsSettings>& type) {
        type.Field("palettePosition", &ToolsSettings::palettePosition)
            .Field("paletteSize", &ToolsSettings::paletteSize)
            .Field("showToolbars", &ToolsSettings::showToolbars)
            .Field("importerMode", &ToolsSettings::importerMode);
    }
};

}  // namespace Velk::Core
