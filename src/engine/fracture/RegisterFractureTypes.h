// Makes the fracture components known to content by their class names.
#pragma once

namespace engine {

class TypeRegistry;

void RegisterFractureTypes(TypeRegistry& types);

}  // namespace engine
