// A shared tempo: one duration range (low, high seconds) that many animations point at, so a
// designer retimes them all in one place. Owned by the ContentLibrary like every asset.
#pragma once

#include "engine/content/Asset.h"
#include "engine/math/Math.h"
#include "engine/scene/Reflection.h"

namespace Velk::Animations {

class DurationData : public engine::Asset {
    DELVE_TYPE(DurationData)
public:
    engine::Vector2 value{0.0f, 0.0f};

    engine::Vector2 Value() const { return value; }

    static void Reflect(engine::TypeBuilder<DurationData>& type) {
        type.Field("value", &DurationData::value);
    }
};

}  // namespace Velk::Animations
