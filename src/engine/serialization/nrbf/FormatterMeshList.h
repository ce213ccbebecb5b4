// A rock mesh library stream read in one pass without building its object graph, when it is laid
// out exactly as the platform's formatter (and Encode) writes a list of `sMesh` records: the
// header, one library, the list, its item array, the mesh records, then their arrays in any order,
// vectors and colours as inline value records whose ids count on by one. Such a stream reads to
// the same meshes, bit for bit, as decoding it and reading the graph through MeshListView. Any
// other stream, well-formed or not, is left to that general path, which reads every layout the
// format allows and names each fault: the reader says nothing about why it declined.
//
// The elements go straight from the stream into storage the caller hands out, in whatever vector,
// colour and index types it keeps.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/serialization/nrbf/MeshListView.h"

namespace engine::nrbf {

// What the elements of a non-empty array of a mesh are: vectors serve as vertices or normals.
enum class ElementKind : std::uint8_t { Vectors, Colors, Integers };

// Where the reader puts the elements of each non-empty array, in stream order.
class MeshArraySink {
public:
    // Room for `count` elements of `kind`, ElementBytes of their mesh array each (twelve bytes for
    // vectors, sixteen for colours, four for indices), which the reader fills bit for bit; the
    // sink keeps it as the array numbered by the calls before it.
    virtual std::span<std::byte> Add(ElementKind kind, std::size_t count) = 0;

protected:
    ~MeshArraySink() = default;
};

struct FormatterMeshList {
    // The array number of a member stored as null or as an empty array.
    static constexpr std::size_t kNoElements = ~std::size_t{0};

    // For each mesh, in list order, and each MeshArray: the sink's array holding its elements. An
    // array that several meshes share has one number.
    std::vector<std::array<std::size_t, 4>> meshes;
    std::int32_t capacity = 0;
    std::int32_t version = 0;
};

// The list, or nothing when `bytes` is not a stream of that layout that the general path would
// read to meshes without fault; the sink may have been handed arrays either way.
std::optional<FormatterMeshList> ReadFormatterMeshList(std::span<const std::uint8_t> bytes,
                                                       MeshArraySink& sink);

}  // namespace engine::nrbf
