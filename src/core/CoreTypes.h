// Hooks the core framework into an application: its types for content, and the steps it runs once
// per launch.
#pragma once

namespace engine {
class SceneManager;
class TypeRegistry;
}  // namespace engine

namespace Velk::Core {

void RegisterTypes(engine::TypeRegistry& types);
// Runs ResetLevelsPerSession once after the first scene has loaded.
void InstallLaunchSteps(engine::SceneManager& scenes);

}  // namespace Velk::Core
