/*
 * Settles which mesh a holder draws and shares generated primitives between holders through static
 * caches of weak pointers. The first sharedMesh() call makes the choice and, where it is the
 * primitive's shared mesh, also fetches the coarser makes MeshForDetail picks from. SetSharedMesh
 * and mesh() put another mesh in place and drop those makes, which belong to the primitive alone.
 */
#include "engine/render/MeshFilter.h"

#include <map>
#include <tuple>

namespace engine {

namespace {

// Holds the fields as given, before defaults: spheres with 0 and 12 segments get separate entries,
// though both are built with 12.
auto KeyOf(const PrimitiveDesc& d) {
    return std::make_tuple(static_cast<int>(d.shape), d.size.x, d.size.y, d.size.z, d.radius,
                           d.height, d.segments, d.rings);
}

}  // namespace

void FieldTraits<std::shared_ptr<Mesh>>::Decode(const nlohmann::json& value, std::shared_ptr<Mesh>&,
                                                DecodeContext& context) {
    context.Fail("no value: give a \"primitive\" or a \"mesh\" asset instead", value);
}

std::shared_ptr<Mesh> MeshFilter::SharedPrimitive(const PrimitiveDesc& desc) {
    if (desc.shape == PrimitiveShape::None) {
        return nullptr;
    }
    static std::map<decltype(KeyOf(desc)), std::weak_ptr<Mesh>> cache;
    std::weak_ptr<Mesh>& slot = cache[KeyOf(desc)];
    // A new key gives an empty pointer and a released mesh an expired one; lock() returns null for
    // both, so either is built here.
    std::shared_ptr<Mesh> mesh = slot.lock();
    if (!mesh) {
        mesh = std::make_shared<Mesh>(MakePrimitive(desc));
        slot = mesh;
    }
    return mesh;
}

std::shared_ptr<const MeshFilter::CoarserMeshes> MeshFilter::SharedCoarserMeshes(
    const PrimitiveDesc& desc) {
    if (desc.shape == PrimitiveShape::None) {
        return nullptr;
    }
    static std::map<decltype(KeyOf(desc)), std::weak_ptr<const CoarserMeshes>> cache;
    std::weak_ptr<const CoarserMeshes>& slot = cache[KeyOf(desc)];
    std::shared_ptr<const CoarserMeshes> shared = slot.lock();
    if (!shared) {
        auto coarser = std::make_shared<CoarserMeshes>();
        const float fullDepth = PrimitiveFacetDepth(desc);
        // Level 0 has the defaults filled in, so a level that changes nothing compares equal and
        // is skipped; a box or plane ends with empty lists.
        PrimitiveDesc previous = CoarserPrimitive(desc, 0);
        for (int level = 1; level < kPrimitiveDetailLevels; ++level) {
            const PrimitiveDesc next = CoarserPrimitive(desc, level);
            if (next == previous) {
                continue;
            }
            previous = next;
            coarser->meshes.push_back(SharedPrimitive(next));
            coarser->extraDepths.push_back(PrimitiveFacetDepth(next) - fullDepth);
        }
        shared = std::move(coarser);
        slot = shared;
    }
    return shared;
}

const std::shared_ptr<Mesh>& MeshFilter::sharedMesh() {
    if (!resolved_) {
        resolved_ = true;
        // A clone can arrive with its mesh already copied in; that one wins over the asset and the
        // primitive.
        if (!mesh_) {
            if (MeshAsset* asset = meshAsset.Get()) {
                mesh_ = asset->mesh();
            } else {
                mesh_ = SharedPrimitive(primitive);
            }
        }
        // A copy of a holder carries its mesh over, so tell the primitive's mesh by identity.
        if (mesh_ && !ownsCopy_ && mesh_ == SharedPrimitive(primitive)) {
            coarser_ = SharedCoarserMeshes(primitive);
        }
    }
    return mesh_;
}

void MeshFilter::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    mesh_ = std::move(mesh);
    coarser_ = nullptr;
    resolved_ = true;
    // Makes the next mesh() call copy the new mesh rather than hand out one that others may hold.
    ownsCopy_ = false;
}

Mesh& MeshFilter::mesh() {
    if (!ownsCopy_) {
        const std::shared_ptr<Mesh>& shared = sharedMesh();
        // The reference is to mesh_ itself, so the copy must be complete before the assignment
        // replaces it.
        mesh_ = shared ? std::make_shared<Mesh>(*shared) : std::make_shared<Mesh>();
        coarser_ = nullptr;
        ownsCopy_ = true;
    }
    return *mesh_;
}

const std::shared_ptr<Mesh>& MeshFilter::MeshForDetail(float pixelsPerUnit, float pixelError) {
    const std::shared_ptr<Mesh>& full = sharedMesh();
    if (!coarser_) {
        return full;
    }
    // Counts the leading entries within the error, so level 1 means meshes[0]. With extra depths
    // 0.1 and 0.3, 10 pixels per unit and an error of 2, the first gives 1 and fits, the second
    // gives 3 and does not: level 1.
    const int level = DetailLevelFor(coarser_->extraDepths, pixelsPerUnit, pixelError);
    return level == 0 ? full : coarser_->meshes[static_cast<std::size_t>(level - 1)];
}

void MeshFilter::Reflect(TypeBuilder<MeshFilter>& type) {
    type.Field("primitive", &MeshFilter::primitive)
        .Field("mesh", &MeshFilter::meshAsset)
        .Field("sharedMesh", &MeshFilter::mesh_);
}

}  // namespace engine
