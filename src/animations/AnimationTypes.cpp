/*
 * Enters the animation types in the caller's registry, one Register call for each animation header
 * included above. A new type needs both its include and its own call here. The Move, Scale and
 * Rotation presets from AnimationPresets.h are not among those registered.
 */
#include "animations/AnimationTypes.h"

#include "animations/AvoidChildrenFade.h"
#include "animations/CameraDistanceAnimation.h"
#include "animations/DurationData.h"
#include "animations/FadeAnimation.h"
#include "animations/JumpAnimation.h"
#include "animations/MovementAnimation.h"
#include "animations/PointAnimation.h"
#include "animations/PunchAnimation.h"
#include "animations/RotateAnimation.h"
#include "animations/ScaleAnimation.h"
#include "animations/TweenSettings.h"

namespace Velk::Animations {

void RegisterTypes(engine::TypeRegistry& types) {
    types.Register<DurationData>();
    types.Register<TweenSettings>();
    types.Register<MovementAnimation>();
    types.Register<RotateAnimation>();
    types.Register<ScaleAnimation>();
    types.Register<FadeAnimation>();
    types.Register<PunchAnimation>();
    types.Register<JumpAnimation>();
    types.Register<PointAnimation>();
    types.Register<AvoidChildrenFade>();
    types.Register<CameraDistanceAnimation>();
}

}  // namespace Velk::Animations
