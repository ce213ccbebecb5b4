// The baker's scene steps and the bake routine.
#include "rocks/RockBaker.h"

#include <fmt/format.h>

#include <memory>
#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/scene/Transform.h"
#include "rocks/ColliderVolumes.h"
#include "rocks/MeshSplitter.h"

namespace RockTools {

using engine::GameObject;
using engine::Mesh;
using engine::Ref;
using engine::Vector3;

namespace {

// Grows the shrunk pieces back when it goes out of scope, also when a step fails or the routine
// is stopped during its wait, so no bake leaves the cluster at 99%.
class ShrunkPieces {
public:
    // Takes over the list that ResizeChildren returns, so what grows back is exactly what was
    // shrunk, even if other children were activated or added meanwhile.
    explicit ShrunkPieces(std::vector<Ref<GameObject>> pieces) : pieces_(std::move(pieces)) {}
    ShrunkPieces(const ShrunkPieces&) = delete;
    ShrunkPieces& operator=(const ShrunkPieces&) = delete;
    ~ShrunkPieces() { Regrow(); }

    void Regrow() {
        for (const Ref<GameObject>& piece : pieces_) {
            if (GameObject* object = piece.Get()) {
                engine::Transform& transform = object->transform();
                // Multiplies the scale the piece has now instead of restoring a stored one. 0.99 *
                // 1.010101 is about 0.99999999, so a piece scaled 2 comes back as 2 to within
                // float rounding.
                transform.SetLocalScale(transform.localScale() * RockBaker::kRegrowFactor);
            }
        }
        // With the list empty, the destructor's call after an explicit Regrow does nothing.
        // Without this the pieces would grow a second time.
        pieces_.clear();
    }

private:
    std::vector<Ref<GameObject>> pieces_;
};

// Steps 1 and 2: the combined mesh relative to the root's world position, in world orientation,
// with the target placed there. The root goes back even when combining fails.
Mesh CombineAtOrigin(GameObject& root, GameObject& target) {
    const Vector3 rootPosition = root.transform().position();
    target.transform().SetPosition(Vector3(0.0f));
    // Moving the root carries its pieces along, so world-space combining gives root-relative
    // positions: with the root at (10, 0, 5), a corner at (11, 2, 5) comes out as (1, 2, 0).
    root.transform().SetPosition(Vector3(0.0f));
    struct PutBack {
        GameObject& root;
        Vector3 position;
        ~PutBack() { root.transform().SetPosition(position); }
    } putBack{root, rootPosition};
    Mesh combined = RockBaker::CombineAllMeshes(root);
    // Uses the saved position because the root still stands at the origin here; putBack moves it
    // only when the function is left.
    target.transform().SetPosition(rootPosition);
    return combined;
}

// Turns a reference that went empty during the wait into an exception, which BakeRoutine logs
// while the target keeps its old mesh.
GameObject& Live(const Ref<GameObject>& object, const char* what) {
    GameObject* live = object.Get();
    if (live == nullptr) {
        throw std::runtime_error(fmt::format("the {} was destroyed during the bake", what));
    }
    return *live;
}

// The last step's render preparation: normals from the (unshared) faces, and the secondary uvs
// moved to the primary set.
void PrepareForRendering(Mesh& mesh) {
    mesh.RecalculateNormals();
    const std::vector<engine::Vector2> secondary(mesh.uv2().begin(), mesh.uv2().end());
    mesh.SetUV(secondary);
    mesh.SetUV2({});
}

// The parameters are taken by value because the routine outlives the Bake call that starts it, and
// as Refs because either object may be destroyed before it resumes.
engine::Routine BakeRoutine(Ref<GameObject> root, Ref<engine::MeshFilter> target,
                            float optimizePrecision, bool optimize) {
    // Copied up front so that the error line can still name the cluster after its root is gone.
    const std::string rootName = root.Get()->name();
    try {
        GameObject& targetObject = target.Get()->gameObject();
        Mesh mesh = CombineAtOrigin(*root.Get(), targetObject);
        // The mesh is root-relative at this point, so distance 0 puts the cut at the root's own
        // height wherever the cluster stands.
        mesh = MeshSplitter::Split(mesh, Plane{engine::kUp, 0.0f});
        // Shrinks only after combining, so the baked mesh keeps the full-size positions and just
        // the colliders get smaller. Being local to the try block, the object grows the pieces
        // back before the handler below runs.
        ShrunkPieces shrunk(RockBaker::ResizeChildren(*root.Get(), RockBaker::kShrinkFactor));

        co_await engine::WaitForSeconds{RockBaker::kSettleSeconds};

        mesh = RockBaker::CleanInsidePolygons(Live(root, "cluster root"), mesh);
        shrunk.Regrow();
        if (optimize) {
            // Welding makes triangles share corners, so they are separated again before normals
            // are computed; otherwise the faces would not shade flat.
            mesh = RockBaker::SeparateTriangles(RockBaker::MeshCleanup(mesh, optimizePrecision));
        }
        PrepareForRendering(mesh);
        engine::MeshFilter* holder = target.Get();
        mesh.SetName(holder->gameObject().name());
        holder->SetSharedMesh(std::make_shared<Mesh>(std::move(mesh)));
    } catch (const std::exception& error) {
        engine::Log::Error("baking the rock cluster '{}' failed: {}", rootName, error.what());
    }
}

}  // namespace

engine::RoutineHandle RockBaker::Bake(GameObject* root, engine::MeshFilter* meshFilter,
                                      const std::string& /*path*/, float optimizePrecision,
                                      bool optimize) {
    if (root == nullptr || meshFilter == nullptr) {
        engine::Log::Error("a rock bake needs a cluster root and a target mesh holder");
        return {};
    }
    const engine::RoutineHandle handle = meshFilter->StartRoutine(BakeRoutine(
        Ref<GameObject>(root), Ref<engine::MeshFilter>(meshFilter), optimizePrecision, optimize));
    if (!handle.IsSet()) {
        engine::Log::Error(
            "the rock cluster '{}' cannot be baked into '{}': the target is inactive", root->name(),
            meshFilter->gameObject().name());
    }
    return handle;
}

Mesh RockBaker::CombineAllMeshes(GameObject& root) {
    // The parts below hold raw mesh pointers, so this list shares ownership until Combine has read
    // them.
    std::vector<std::shared_ptr<Mesh>> meshes;
    std::vector<engine::CombineInstance> parts;
    for (engine::Transform* child : root.transform().children()) {
        if (!child->gameObject().activeSelf()) {
            continue;
        }
        for (engine::MeshFilter* holder :
             child->gameObject().GetComponentsInChildren<engine::MeshFilter>()) {
            const std::shared_ptr<Mesh>& mesh = holder->sharedMesh();
            if (mesh) {
                meshes.push_back(mesh);
                parts.push_back({mesh.get(), holder->transform().localToWorldMatrix()});
            }
        }
    }
    return Mesh::Combine(parts);
}

Mesh RockBaker::CleanInsidePolygons(GameObject& root, const Mesh& originalMesh) {
    const std::span<const Vector3> positions = originalMesh.vertices();
    const std::span<const std::uint32_t> triangles = originalMesh.triangles();
    const std::vector<engine::Collider*> colliders =
        root.GetComponentsInChildren<engine::Collider>();
    const ColliderVolumes volumes(colliders);
    // Read when the test runs, not when the meshes were combined, because the colliders are
    // compared where they stand now. With the root at (10, 0, 0), corner (1, 2, 0) is tested at
    // (11, 2, 0).
    const Vector3 rootPosition = root.transform().position();
    const auto inside = [&](std::uint32_t corner) {
        return volumes.Contains(positions[corner] + rootPosition);
    };

    std::vector<std::uint32_t> kept;
    kept.reserve(triangles.size());
    for (std::size_t i = 0; i < triangles.size(); i += 3) {
        // One corner outside is enough to keep the whole triangle, so pieces still overlap a
        // little where they meet and no gap opens along the seam.
        if (!(inside(triangles[i]) && inside(triangles[i + 1]) && inside(triangles[i + 2]))) {
            kept.insert(kept.end(), {triangles[i], triangles[i + 1], triangles[i + 2]});
        }
    }
    Mesh cleaned;
    cleaned.SetVertices(positions);
    cleaned.SetColors(originalMesh.colors());
    cleaned.SetTriangles(std::span<const std::uint32_t>(kept));
    return cleaned;
}

// Relies on ClosestPoint giving back the point itself when it lies inside, which makes the offset
// zero. An empty list gives false.
bool RockBaker::CollisionCheck(std::span<engine::Collider* const> colliders, Vector3 point) {
    for (const engine::Collider* collider : colliders) {
        const Vector3 offset = collider->ClosestPoint(point) - point;
        // Compares squared lengths, so no root is needed: an offset of 0.000005 gives 2.5e-11 and
        // counts as touching, one of 0.00002 gives 4e-10 and does not.
        if (glm::dot(offset, offset) < kVectorTolerance) {
            return true;
        }
    }
    return false;
}

// Inactive children keep their scale and stay out of the result, matching CombineAllMeshes, which
// skips them too.
std::vector<Ref<GameObject>> RockBaker::ResizeChildren(GameObject& root, float factor) {
    std::vector<Ref<GameObject>> resized;
    for (engine::Transform* child : root.transform().children()) {
        GameObject& piece = child->gameObject();
        if (piece.activeSelf()) {
            child->SetLocalScale(child->localScale() * factor);
            resized.emplace_back(piece);
        }
    }
    return resized;
}

}  // namespace RockTools
