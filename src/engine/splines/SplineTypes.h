// The spline components' types, for the application's registry.
#pragma once

namespace engine {

class TypeRegistry;

void RegisterSplineTypes(TypeRegistry& types);

}  // namespace engine
