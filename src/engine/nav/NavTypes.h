// The navigation components' types, for the application's registry.
#pragma once

namespace engine {

class TypeRegistry;

void RegisterNavTypes(TypeRegistry& types);

}  // namespace engine
