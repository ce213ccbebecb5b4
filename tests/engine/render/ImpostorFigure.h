// The small figure the impostor tests draw and inspect, with the content of
// tests/engine/render/impostor: a red body, a red arm its clips swing (Wave, Hold), and a blue
// tool, under a root "Figure" with an Animator and an Impostor.
#pragma once

#include <string>

#include "engine/anim/AnimTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Reflection.h"

namespace engine::testing {

inline void RegisterImpostorTypes(TypeRegistry& types) {
    RegisterRenderTypes(types);
    RegisterAnimTypes(types);
}

// One figure object, named `name`, standing at `x` (for a scene's "objects" list); without its
// Animator when not `animated`.
inline std::string FigureObject(const std::string& name = "Figure", float x = 0.0f,
                                bool animated = true) {
    const std::string animator =
        animated
            ? R"({"type": "Animator", "fields": {"controller": {"asset": "FigureController"}}},)"
            : "";
    return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) + R"(, 0, 0],
      "components": [)" +
           animator + R"({"type": "Impostor"}],
      "children": [
        {"name": "Body", "position": [0, 0.6, 0], "components": [
          {"type": "MeshFilter", "fields": {"primitive": {"shape": "Box", "size": [0.5, 1.2, 0.3]}}},
          {"type": "MeshRenderer", "fields": {"material": {"asset": "Body"}}}]},
        {"name": "Arm", "position": [0.3, 1.1, 0], "children": [
          {"name": "ArmMesh", "position": [0, -0.3, 0], "components": [
            {"type": "MeshFilter", "fields": {"primitive": {"shape": "Box", "size": [0.12, 0.6, 0.12]}}},
            {"type": "MeshRenderer", "fields": {"material": {"asset": "Body"}}}]}]},
        {"name": "Tool", "position": [-0.35, 0.5, 0], "components": [
          {"type": "MeshFilter", "fields": {"primitive": {"shape": "Box", "size": [0.1, 0.8, 0.1]}}},
          {"type": "MeshRenderer", "fields": {"material": {"asset": "Tool"}}}]}]})";
}

}  // namespace engine::testing
