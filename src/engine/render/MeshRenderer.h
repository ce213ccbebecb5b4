// Draws the mesh of the MeshFilter on its game object with a material. The material is shared (a
// content asset, or any material code hands over) until something asks for material(): from then
// on the renderer owns a copy of its own, so changing its colour changes this renderer only.
// Every enabled renderer of an active object is drawn; renderers without a material look white.
#pragma once

#include <cstddef>
#include <memory>
#include <span>

#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/Reflection.h"

namespace engine {

class Impostor;

class MeshRenderer : public Component {
    DELVE_TYPE(MeshRenderer)

public:
    bool castShadows = true;
    bool receiveShadows = true;

    // The material drawn: this renderer's own copy once it has one, else the shared one (null
    // when none was given).
    Material* sharedMaterial() const;
    // Drops the renderer's own copy; null draws with the default white material.
    void SetSharedMaterial(Material* material);
    // This renderer's own material, copied from the shared one (or the default) at the first
    // call; later calls return the same copy.
    Material& material();
    bool HasOwnMaterial() const { return ownMaterial_ != nullptr; }
    // What the renderer draws with: sharedMaterial(), or the default white material.
    const Material& drawnMaterial() const;

    // The holder beside it (null when there is none).
    MeshFilter* meshFilter() const;
    // The figure that claimed this renderer as one of its parts (null when none did).
    Impostor* impostor() const { return impostor_; }

    // Every enabled renderer, in the order they were enabled.
    static std::span<MeshRenderer* const> allRenderers();
    static const Material& DefaultMaterial();

    // Leaves the list of enabled ones even when freed without being disabled first.
    ~MeshRenderer() override;

    static void Reflect(TypeBuilder<MeshRenderer>& type);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Impostor;

    Ref<Material> material_;
    std::unique_ptr<Material> ownMaterial_;
    mutable Ref<MeshFilter> filter_;
    std::ptrdiff_t listSlot_ = -1;
    Impostor* impostor_ = nullptr;  // kept in step by the Impostor, which outlives its claim
};

}  // namespace engine
