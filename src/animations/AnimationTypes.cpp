#include "animations/AnimationTypes.h"

#include "animations/DurationData.h"
#include "animations/TweenSettings.h"

namespace Velk::Animations {

void RegisterTypes(engine::TypeRegistry& types) {
    types.Register<DurationData>();
    types.Register<TweenSettings>();
}

}  // namespace Velk::Animations
