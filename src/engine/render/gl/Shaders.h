// The GLSL 3.30 sources of the renderer's programs.
#pragma once

#include <string>

namespace engine::gl {

// Lit, fogged, shadowed meshes; one instance per renderer.
extern const std::string kMeshVertex;
extern const char* const kMeshFragment;
// Depth only, from the light, for the shadow map.
extern const std::string kShadowVertex;
extern const char* const kShadowFragment;
// The sky gradient on a full-screen triangle behind everything.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// Camera-facing soft round particles.
extern const char* const kBillboardVertex;
extern const char* const kBillboardFragment;

}  // namespace engine::gl
