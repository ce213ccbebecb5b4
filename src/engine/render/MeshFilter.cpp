#include "engine/render/MeshFilter.h"

#include <map>
#include <tuple>

namespace engine {

namespace {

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
    std::shared_ptr<Mesh> mesh = slot.lock();
    if (!mesh) {
        mesh = std::make_shared<Mesh>(MakePrimitive(desc));
        slot = mesh;
    }
    return mesh;
}

const std::shared_ptr<Mesh>& MeshFilter::sharedMesh() {
    if (!resolved_) {
        resolved_ = true;
        if (!mesh_) {
            if (MeshAsset* asset = meshAsset.Get()) {
                mesh_ = asset->mesh();
            } else {
                mesh_ = SharedPrimitive(primitive);
            }
        }
    }
    return mesh_;
}

void MeshFilter::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    mesh_ = std::move(mesh);
    resolved_ = true;
    ownsCopy_ = false;
}

Mesh& MeshFilter::mesh() {
    if (!ownsCopy_) {
        const std::shared_ptr<Mesh>& shared = sharedMesh();
        mesh_ = shared ? std::make_shared<Mesh>(*shared) : std::make_shared<Mesh>();
        ownsCopy_ = true;
    }
    return *mesh_;
}

void MeshFilter::Reflect(TypeBuilder<MeshFilter>& type) {
    type.Field("primitive", &MeshFilter::primitive)
        .Field("mesh", &MeshFilter::meshAsset)
        .Field("sharedMesh", &MeshFilter::mesh_);
}

}  // namespace engine
