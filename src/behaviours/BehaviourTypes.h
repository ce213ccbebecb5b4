// The generic scene behaviours' types, for the application's registry.
#pragma once

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace Velk {

void RegisterBehaviourTypes(engine::TypeRegistry& types);

}  // namespace Velk
