// What the game adds to the engine at launch: every component and asset type content may name,
// and the steps that run once per launch. The launcher and the whole-game tests share it.
#pragma once

namespace engine {
class SceneManager;
class TypeRegistry;
}  // namespace engine

void RegisterGameTypes(engine::TypeRegistry& types);
void InstallLaunchSteps(engine::SceneManager& scenes);
