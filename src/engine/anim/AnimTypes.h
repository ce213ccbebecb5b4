// Registers the animation library's content types (clips, controllers, Animator,
// AnimationPlayer) with the type registry; the application calls it once at start.
#pragma once

namespace engine {

class TypeRegistry;

void RegisterAnimTypes(TypeRegistry& types);

}  // namespace engine
