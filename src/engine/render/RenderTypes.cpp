/*
 * Enters each rendering component and asset type in the registry it is given, through the same
 * Register template; a type added to the renderer needs a line of its own in this list.
 */
#include "engine/render/RenderTypes.h"

#include "engine/render/Camera.h"
#include "engine/render/Impostor.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"

namespace engine {

void RegisterRenderTypes(TypeRegistry& types) {
    types.Register<Camera>();
    types.Register<Impostor>();
    types.Register<Light>();
    types.Register<MeshFilter>();
    types.Register<MeshRenderer>();
    types.Register<Material>();
    types.Register<MeshAsset>();
    types.Register<RenderSettings>();
    types.Register<RenderTexture>();
}

}  // namespace engine
