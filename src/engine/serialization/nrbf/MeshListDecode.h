// Reads a mesh list stream into the caller's own mesh type: a struct of vectors named as the
// `sMesh` record's members (vertices, triangles, colors, normals) whose elements are plain types of
// the stored sizes. A stream in the formatter's own layout is read in one pass (FormatterMeshList);
// any other is decoded into its graph and read through MeshListView, which names every fault.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/serialization/nrbf/Decoder.h"
#include "engine/serialization/nrbf/FormatterMeshList.h"
#include "engine/serialization/nrbf/MeshList.h"
#include "engine/serialization/nrbf/MeshListView.h"

namespace engine::nrbf {

// Keeps each array the reader hands over in a vector of the mesh type's own.
template <typename Mesh>
class MeshArrayStore final : public MeshArraySink {
public:
    using Vectors = decltype(Mesh::vertices);
    using Indices = decltype(Mesh::triangles);
    using Colors = decltype(Mesh::colors);
    static_assert(std::is_same_v<Vectors, decltype(Mesh::normals)>);

    std::span<std::byte> Add(ElementKind kind, std::size_t count) override {
        switch (kind) {
            case ElementKind::Vectors:
                return Room<0>(count);
            case ElementKind::Colors:
                return Room<1>(count);
            case ElementKind::Integers:
                break;
        }
        return Room<2>(count);
    }

    // The meshes of `list`, each array moved out at its last use and copied before.
    std::vector<Mesh> Meshes(const FormatterMeshList& list) {
        std::vector<std::size_t> uses(arrays_.size());
        for (const auto& numbers : list.meshes) {
            for (const std::size_t number : numbers) {
                if (number != FormatterMeshList::kNoElements) {
                    ++uses[number];
                }
            }
        }
        const auto take = [&]<std::size_t Kind>(std::size_t number) {
            using Values = std::variant_alternative_t<Kind, Arrays>;
            if (number == FormatterMeshList::kNoElements) {
                return Values{};
            }
            auto& values = std::get<Kind>(arrays_[number]);
            if (--uses[number] == 0) {
                return std::move(values);
            }
            return values;
        };
        std::vector<Mesh> meshes;
        meshes.reserve(list.meshes.size());
        for (const auto& numbers : list.meshes) {
            Mesh& mesh = meshes.emplace_back();
            mesh.vertices = take.template operator()<0>(numbers[0]);
            mesh.triangles = take.template operator()<2>(numbers[1]);
            mesh.colors = take.template operator()<1>(numbers[2]);
            mesh.normals = take.template operator()<0>(numbers[3]);
        }
        return meshes;
    }

private:
    using Arrays = std::variant<Vectors, Colors, Indices>;

    template <std::size_t Kind>
    std::span<std::byte> Room(std::size_t count) {
        using Element = typename std::variant_alternative_t<Kind, Arrays>::value_type;
        // Stored as three floats, four floats or a 32-bit index, in the order of Arrays.
        constexpr std::size_t kStoredBytes = Kind == 0   ? 3 * sizeof(float)
                                             : Kind == 1 ? 4 * sizeof(float)
                                                         : sizeof(std::int32_t);
        static_assert(std::is_trivially_copyable_v<Element> && sizeof(Element) == kStoredBytes);
        auto& values = arrays_.emplace_back(std::in_place_index<Kind>, count);
        return std::as_writable_bytes(std::span(std::get<Kind>(values)));
    }

    std::vector<Arrays> arrays_;
};

// The meshes of a stream in the formatter's own layout, read in one pass; nothing for any other.
template <typename Mesh>
std::optional<MeshListOf<Mesh>> ReadFormatterMeshes(std::span<const std::uint8_t> bytes) {
    MeshArrayStore<Mesh> store;
    const std::optional<FormatterMeshList> list = ReadFormatterMeshList(bytes, store);
    if (!list) {
        return std::nullopt;
    }
    return MeshListOf<Mesh>{store.Meshes(*list), list->capacity, list->version};
}

// Every mesh of a list read from its graph.
template <typename Mesh>
MeshListOf<Mesh> CopyMeshList(const MeshListView& view) {
    MeshListOf<Mesh> result;
    result.capacity = view.capacity();
    result.version = view.version();
    result.meshes.reserve(view.size());
    for (std::size_t i = 0; i < view.size(); ++i) {
        Mesh& mesh = result.meshes.emplace_back();
        CopyMeshArray(view, i, MeshArray::Vertices, mesh.vertices);
        CopyMeshArray(view, i, MeshArray::Triangles, mesh.triangles);
        CopyMeshArray(view, i, MeshArray::Colors, mesh.colors);
        CopyMeshArray(view, i, MeshArray::Normals, mesh.normals);
    }
    return result;
}

// Throws DecodeError for a broken stream and MeshLibraryError for a graph of the wrong shape.
template <typename Mesh>
MeshListOf<Mesh> DecodeMeshListAs(std::span<const std::uint8_t> bytes) {
    if (std::optional<MeshListOf<Mesh>> list = ReadFormatterMeshes<Mesh>(bytes)) {
        return std::move(*list);
    }
    const ObjectGraph graph = Decode(bytes);
    return CopyMeshList<Mesh>(MeshListView(graph));
}

}  // namespace engine::nrbf
