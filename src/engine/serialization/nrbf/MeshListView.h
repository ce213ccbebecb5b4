// A decoded graph read as the rock mesh library's list of `sMesh` records, in place: the whole
// shape is checked up front, then each mesh's arrays are copied out on request, straight from the
// graph's stored runs, into whatever vector, colour and index types the caller keeps.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/serialization/nrbf/ObjectGraph.h"

namespace engine::nrbf {

// The array members of an `sMesh` record, in member order.
enum class MeshArray : std::uint8_t { Vertices, Triangles, Colors, Normals };

// The bytes one element of `array` is copied out as: three floats for a vector, four for a
// colour, a 32-bit integer for a triangle index.
std::size_t ElementBytes(MeshArray array);

class MeshListView {
public:
    // Throws MeshLibraryError naming the first member or element (in list order, then member
    // order) that is not what a list of `sMesh` records holds. `graph` must outlive the view.
    explicit MeshListView(const ObjectGraph& graph);

    std::size_t size() const { return meshes_.size(); }
    // The length of the list's item array (at least size(), the rest null).
    std::int32_t capacity() const { return capacity_; }
    std::int32_t version() const { return version_; }

    // The number of elements of one array of mesh `mesh`; 0 for an array stored as null.
    std::size_t Count(std::size_t mesh, MeshArray array) const;
    // Copies those elements bit for bit, ElementBytes(array) each, into `out`, which must be
    // exactly that large (else std::invalid_argument).
    void Copy(std::size_t mesh, MeshArray array, std::span<std::byte> out) const;

    // Where the floats of a vector or colour record sit in the records of a run.
    struct RunFloats {
        std::size_t floats = 0;  // 3 for vectors, 4 for colours, 0: read record by record
        std::array<std::size_t, 4> offsets{};
    };

private:
    const ObjectGraph* graph_;
    // For every layout of the runs met, worked out once.
    std::unordered_map<const ClassLayout*, RunFloats> runFloats_;
    std::vector<std::array<const ElementList*, 4>> meshes_;  // null for a null array
    std::int32_t capacity_ = 0;
    std::int32_t version_ = 0;
};

// One array of a mesh into `values` (resized to fit), a vector of any allocator whose elements are
// of a plain type of the array's element size. One vector reused for many meshes spares an
// allocation each.
template <typename Values>
void CopyMeshArray(const MeshListView& list, std::size_t mesh, MeshArray array, Values& values) {
    static_assert(std::is_trivially_copyable_v<typename Values::value_type>);
    values.resize(list.Count(mesh, array));
    list.Copy(mesh, array, std::as_writable_bytes(std::span(values)));
}

}  // namespace engine::nrbf
