// The animation framework's content types, for the application's registry.
#pragma once

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace Velk::Animations {

void RegisterTypes(engine::TypeRegistry& types);

}  // namespace Velk::Animations
