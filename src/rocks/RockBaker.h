// Turns a generated rock cluster into one flat-shaded mesh on a target mesh holder: combines the
// active pieces, cuts everything below the cluster's root, drops the triangles buried in
// neighbouring pieces, optionally welds and cleans, and gives every triangle its own vertices.
// Static only. The bake runs as a routine owned by the target holder; the steps are public so
// that tools and tests can run them one at a time. Every mesh step returns a new mesh.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

namespace RockTools {

class RockBaker {
public:
    // The pieces are shrunk by this while buried triangles are found (so a piece's own surface
    // lies just outside its own collider) and then grown back; the product is not exactly one.
    static constexpr float kShrinkFactor = 0.99f;
    static constexpr float kRegrowFactor = 1.010101f;
    // Game seconds the bake waits with the pieces shrunk before it tests them.
    static constexpr float kSettleSeconds = 0.1f;
    // Two points closer than this squared distance count as one (1e-5 squared in floats).
    static constexpr float kVectorTolerance = 9.9999994e-11f;

    // Starts the bake of the cluster under `root` into `meshFilter` and returns at once; the
    // routine, owned by `meshFilter`, finishes after kSettleSeconds of game time and stops if
    // the holder is deactivated or destroyed (the pieces then get their scale back). The target
    // keeps its previous mesh unless the bake completes. `path` is where a tool may store the
    // result; the bake itself writes no file. A null root or holder, or a holder that cannot run
    // routines, is logged as an error and gives a null handle.
    static engine::RoutineHandle Bake(engine::GameObject* root, engine::MeshFilter* meshFilter,
                                      const std::string& path, float optimizePrecision,
                                      bool optimize);

    // The meshes of every active holder under each active direct child of `root`, in hierarchy
    // order, combined in world space with colours carried over. No pieces give an empty mesh.
    static engine::Mesh CombineAllMeshes(engine::GameObject& root);
    // `originalMesh` (positions relative to `root`'s world position) without the triangles whose
    // three corners all lie inside or on an active collider under `root` (as CollisionCheck
    // decides, but a hull too flat to hold anything holds nothing). Positions, unreferenced ones
    // included, and colours are kept as they are.
    static engine::Mesh CleanInsidePolygons(engine::GameObject& root,
                                            const engine::Mesh& originalMesh);
    // True when `point` (world space) is inside or on one of `colliders`.
    static bool CollisionCheck(std::span<engine::Collider* const> colliders, engine::Vector3 point);
    // Multiplies the local scale of every active direct child of `root` by `factor` and returns
    // those children, so that exactly they can be scaled back.
    static std::vector<engine::Ref<engine::GameObject>> ResizeChildren(engine::GameObject& root,
                                                                       float factor);

    // Welds every corner to the first earlier kept position closer than `precision` (no
    // averaging), drops triangles that welding collapsed (two corners within kVectorTolerance)
    // and repeats of a triangle with the same three indices from the same corner, and returns
    // the kept positions (unreferenced ones included), colours and triangles in first-seen
    // order. Linear in the corner count. A precision of zero welds nothing but still drops
    // degenerate and repeated triangles; a negative or non-finite one is std::invalid_argument.
    // An empty mesh gives an empty mesh.
    static engine::Mesh MeshCleanup(const engine::Mesh& mesh, float precision);
    // The same over caller-owned arrays: `colors` is empty or one per position, `triangles` a
    // multiple of three indices below positions.size(); else std::invalid_argument.
    static engine::Mesh MeshCleanup(std::span<const engine::Vector3> positions,
                                    std::span<const engine::Color> colors,
                                    std::span<const std::uint32_t> triangles, float precision);

    // Three vertices of its own for every triangle (triangle list 0, 1, 2, ...), copying the
    // corner's position and colour, each with its face's normal (zero for a degenerate face), so
    // the mesh renders flat. Empty in, empty out.
    static engine::Mesh SeparateTriangles(const engine::Mesh& mesh);
};

}  // namespace RockTools
