/*
 * Enters the animation content and component types in the registry passed in; a further type needs
 * its own line here.
 */
#include "engine/anim/AnimTypes.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"

namespace engine {

void RegisterAnimTypes(TypeRegistry& types) {
    types.Register<AnimationClip>();
    types.Register<AnimatorController>();
    types.Register<Animator>();
    types.Register<AnimationPlayer>();
}

}  // namespace engine
