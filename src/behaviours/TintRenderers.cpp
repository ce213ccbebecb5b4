#include "behaviours/TintRenderers.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"

namespace Velk {

void TintRenderers::Awake() {
    const engine::Material* shared = material.Get();
    for (engine::MeshRenderer* renderer :
         gameObject().GetComponentsInChildren<engine::MeshRenderer>(true)) {
        // With no material set, every renderer found is tinted; otherwise the shared material must
        // be the very same object, compared by pointer.
        if (shared == nullptr || renderer->sharedMaterial() == shared) {
            renderer->material().SetColor("_Color", color);
        }
    }
}

}  // namespace Velk
