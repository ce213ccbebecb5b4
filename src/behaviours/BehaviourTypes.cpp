#include "behaviours/BehaviourTypes.h"

#include "behaviours/DoActionOnTap.h"

namespace Velk {

void RegisterBehaviourTypes(engine::TypeRegistry& types) { types.Register<DoActionOnTap>(); }

}  // namespace Velk
