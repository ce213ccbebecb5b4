// The crowd's component types, for the application's registry.
#pragma once

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace Velk {

void RegisterCrowdTypes(engine::TypeRegistry& types);

}  // namespace Velk
