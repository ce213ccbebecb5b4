// What the game adds to the engine at launch: every component and asset type content may name,
// and the steps that run once per launch. The launcher and the whole-game tests share it.
#pragma once

namespace engine {
class SceneManager;
class TypeRegistry;
}  // namespace engine

#include <cstdint>
#include <optional>

void RegisterGameTypes(engine::TypeRegistry& types);
// The session count reset after the first scene loads, and the seeding of the random source from
// the persisted launch counter at the start of the first frame. A seed given here replaces that
// seed, so that one seed always plays one game.
void InstallLaunchSteps(engine::SceneManager& scenes,
                        std::optional<std::uint32_t> seed = std::nullopt);
