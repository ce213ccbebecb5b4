/*
 * Picks the material a renderer draws with, finds the MeshFilter beside it and keeps the renderer
 * listed while enabled. A copy made by material() hides the shared material until
 * SetSharedMaterial drops it. listSlot_ is handed to the list on enabling, disabling and
 * destruction, so nothing else here may change it.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/ActiveList.h"
#include "engine/render/Impostor.h"

namespace engine {

const Material& MeshRenderer::DefaultMaterial() {
    static const Material* material = new Material();  // lives as long as the process
    return *material;
}

Material* MeshRenderer::sharedMaterial() const {
    return ownMaterial_ ? ownMaterial_.get() : material_.Get();
}

void MeshRenderer::SetSharedMaterial(Material* material) {
    ownMaterial_.reset();
    material_ = material;
}

Material& MeshRenderer::material() {
    if (!ownMaterial_) {
        const Material* shared = material_.Get();
        ownMaterial_ = (shared != nullptr ? *shared : DefaultMaterial()).Clone();
    }
    return *ownMaterial_;
}

const Material& MeshRenderer::drawnMaterial() const {
    const Material* material = sharedMaterial();
    return material != nullptr ? *material : DefaultMaterial();
}

MeshFilter* MeshRenderer::meshFilter() const {
    MeshFilter* filter = filter_.Get();
    // The cached holder counts only while it sits on this same game object. A failed search is
    // repeated at the next call, so a filter added later is found.
    if (filter == nullptr || &filter->gameObject() != &gameObject()) {
        filter = GetComponent<MeshFilter>();
        filter_ = filter;
    }
    return filter;
}

std::span<MeshRenderer* const> MeshRenderer::allRenderers() {
    return ActiveList<MeshRenderer>::All();
}

MeshRenderer::~MeshRenderer() {
    // The figure refers to its parts, so it is told while this renderer still exists.
    if (impostor_ != nullptr) {
        impostor_->Forget(*this);
    }
    ActiveList<MeshRenderer>::Remove(listSlot_, &MeshRenderer::listSlot_);
}

void MeshRenderer::OnEnable() {
    ActiveList<MeshRenderer>::Add(*this, listSlot_);
}

void MeshRenderer::OnDisable() {
    ActiveList<MeshRenderer>::Remove(listSlot_, &MeshRenderer::listSlot_);
}

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& type) {
    type.Field("material", &MeshRenderer::material_)
        .Field("castShadows", &MeshRenderer::castShadows, true)
        .Field("receiveShadows", &MeshRenderer::receiveShadows, true);
}

}  // namespace engine
