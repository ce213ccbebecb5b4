// Teaches the content loader the rendering types: Camera, Impostor, Light, MeshFilter, MeshRenderer
// and the Material, MeshAsset, RenderSettings and RenderTexture assets.
#pragma once

#include "engine/scene/Reflection.h"

namespace engine {

void RegisterRenderTypes(TypeRegistry& types);

}  // namespace engine
