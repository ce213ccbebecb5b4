// The GLSL 3.30 sources of the renderer's programs.
#pragma once

#include <string>

namespace engine::gl {

// Lit, fogged, shadowed meshes; one instance per renderer. The fragment source (like the cards')
// needs WithShadows.
extern const std::string kMeshVertex;
extern const std::string kMeshFragment;
// Depth only, from the light, for the shadow map.
extern const std::string kShadowVertex;
extern const char* const kShadowFragment;
// One part of a figure into the two pictures of an impostor cell: colour with the colour slot,
// and normal in the card's axes.
extern const char* const kPictureVertex;
extern const char* const kPictureFragment;
// Far figures as cards lit like meshes from their pictures, and their cutouts in the shadow map.
extern const char* const kCardVertex;
extern const std::string kCardFragment;
extern const char* const kCardShadowVertex;
extern const char* const kCardShadowFragment;
// A lit fragment source ready to build, with shadows none (0), one sample (1) or soft (2).
std::string WithShadows(const std::string& fragmentSource, int shadows);
// The sky gradient on a full-screen triangle where nothing else was drawn.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// Camera-facing soft round particles.
extern const char* const kBillboardVertex;
extern const char* const kBillboardFragment;

}  // namespace engine::gl
