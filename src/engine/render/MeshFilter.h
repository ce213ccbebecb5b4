// Holds the mesh of its game object for the MeshRenderer beside it. Content gives a primitive,
// {"type": "MeshFilter", "fields": {"primitive": {"shape": "Box", "size": [1, 2, 1]}}}, or a mesh
// asset, "mesh": {"asset": "Rock"}; code may set any mesh. The mesh is shared: every holder of
// the same primitive description (and every copy of an instantiated object) holds the same mesh,
// which is what lets the renderer draw them together.
#pragma once

#include <memory>
#include <vector>

#include "engine/render/MeshAsset.h"
#include "engine/render/Primitives.h"
#include "engine/scene/Reflection.h"

namespace engine {

// A mesh set by code is carried over when an object is cloned; content cannot spell one.
template <>
struct FieldTraits<std::shared_ptr<Mesh>> {
    static void Decode(const nlohmann::json& value, std::shared_ptr<Mesh>& out,
                       DecodeContext& context);
    static void Copy(const std::shared_ptr<Mesh>& source, std::shared_ptr<Mesh>& destination,
                     const CloneContext&) {
        destination = source;
    }
};

class MeshFilter : public Component {
    DELVE_TYPE(MeshFilter)

public:
    PrimitiveDesc primitive;
    Ref<MeshAsset> meshAsset;

    // The mesh drawn: the one set by code, else the asset's, else the primitive's (null when the
    // holder has none). Changing it changes every holder that shares it.
    const std::shared_ptr<Mesh>& sharedMesh();
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);
    // This holder's own copy of its mesh, made at the first call, so changes stay here.
    Mesh& mesh();
    // What to draw where one unit of the mesh covers `pixelsPerUnit` pixels on screen: for the
    // shared mesh of a primitive, the coarsest make of the same primitive that keeps within
    // `pixelError` pixels of it; any other mesh as it is.
    const std::shared_ptr<Mesh>& MeshForDetail(float pixelsPerUnit, float pixelError);

    // The shared mesh of a primitive description: one mesh per description while anything holds it.
    static std::shared_ptr<Mesh> SharedPrimitive(const PrimitiveDesc& desc);

    static void Reflect(TypeBuilder<MeshFilter>& type);

private:
    // The coarser makes of a primitive's mesh, from level 1 on, each one differing from the one
    // before; shared like the primitive's mesh, one per description while anything holds it.
    struct CoarserMeshes {
        std::vector<std::shared_ptr<Mesh>> meshes;
        std::vector<float> extraDepths;  // how much deeper their faces lie than the full mesh's
    };
    static std::shared_ptr<const CoarserMeshes> SharedCoarserMeshes(const PrimitiveDesc& desc);

    std::shared_ptr<Mesh> mesh_;
    std::shared_ptr<const CoarserMeshes> coarser_;  // null unless the mesh is the primitive's
    bool resolved_ = false;
    bool ownsCopy_ = false;
};

}  // namespace engine
