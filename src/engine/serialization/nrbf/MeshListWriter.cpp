// Writes a mesh list the way the platform's formatter lays out this graph: breadth first, ids
// handed out in the order objects are first met (value records take the negated next id), the
// first record of each class with its full member types and later ones pointing back to it.
#include <fmt/format.h>

#include <array>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/serialization/nrbf/ByteWriter.h"
#include "engine/serialization/nrbf/Grammar.h"
#include "engine/serialization/nrbf/MeshList.h"
#include "engine/serialization/nrbf/MeshRecordNames.h"

namespace engine::nrbf {
namespace {

void Kind(ByteWriter& out, RecordKind kind) {
    out.U8(static_cast<std::uint8_t>(kind));
}

void Type(ByteWriter& out, BinaryType type) {
    out.U8(static_cast<std::uint8_t>(type));
}

void Primitive(ByteWriter& out, PrimitiveType type) {
    out.U8(static_cast<std::uint8_t>(type));
}

// Good for one stream: the buffer, the id counter and the layout ids build up in members and are
// not reset, so each Encode makes a fresh writer. Ids are given out when an object is first
// referred to, ahead of the object itself, and are carried to the later step that writes it.
class MeshListWriter {
public:
    std::vector<std::uint8_t> Write(std::span<const SerializedMesh> meshes, std::int32_t capacity,
                                    std::int32_t version);

private:
    // The ids WriteMesh reserved for one mesh's arrays, kept until Write gets to the arrays
    // themselves.
    struct MeshArrays {
        std::int32_t vertices;
        std::int32_t triangles;
        std::int32_t colors;
        std::int32_t normals;
    };

    void WriteList(std::size_t size, std::int32_t version, std::int32_t rootId,
                   std::int32_t itemsId);
    std::vector<std::int32_t> WriteItems(std::size_t size, std::int32_t capacity,
                                         std::int32_t itemsId);
    MeshArrays WriteMesh(std::int32_t id, std::optional<std::int32_t>& layoutId);
    void WriteNulls(std::int32_t count);
    void WriteRecordArrayHeader(std::int32_t id, std::size_t length, std::string_view className);
    // The head of one value record: the full member list the first time, a back pointer after.
    void WriteValueHead(std::string_view className, std::span<const std::string_view> members,
                        std::optional<std::int32_t>& layoutId);
    void WriteVectors(std::int32_t id, const std::vector<Float3>& vectors);
    void WriteColors(std::int32_t id, const std::vector<Color4>& colors);
    void WriteTriangles(std::int32_t id, const std::vector<std::int32_t>& triangles);
    std::string ArrayOf(std::string_view className) const { return std::string(className) + "[]"; }

    ByteWriter out_;
    // One counter serves objects, the library and value records alike; a value record uses up a
    // number too, though it is written negated.
    std::int32_t nextId_ = 1;
    // Set in Write before the first class is written, as every class description refers to it.
    std::int32_t libraryId_ = 0;
    // Kept across all arrays and meshes, so only the first vector in the whole stream spells out
    // its members, and normals point back to the same record as vertices.
    std::optional<std::int32_t> vectorLayout_;
    std::optional<std::int32_t> colorLayout_;
};

std::vector<std::uint8_t> MeshListWriter::Write(std::span<const SerializedMesh> meshes,
                                                std::int32_t capacity, std::int32_t version) {
    // The sign is tested first because a negative capacity cast to std::size_t would be huge and
    // pass the second test.
    if (capacity < 0 || static_cast<std::size_t>(capacity) < meshes.size()) {
        throw std::invalid_argument(
            fmt::format("a list of {} meshes cannot have capacity {}", meshes.size(), capacity));
    }
    const std::int32_t rootId = nextId_++;
    Kind(out_, RecordKind::SerializedStreamHeader);
    out_.I32(rootId);
    // After the root id come the header id and the format's major and minor version, 1 and 0.
    out_.I32(-1);
    out_.I32(1);
    out_.I32(0);
    libraryId_ = nextId_++;
    Kind(out_, RecordKind::BinaryLibrary);
    out_.I32(libraryId_);
    out_.LengthPrefixed(kScriptLibrary);
    // Reserved now because the list record refers to the item array before that array is written.
    const std::int32_t itemsId = nextId_++;
    WriteList(meshes.size(), version, rootId, itemsId);

    // Breadth first: all references to meshes, then all mesh records, then all arrays. With two
    // meshes the root, library and items take ids 1 to 3, the meshes 4 and 5, their arrays 6 to 9
    // and 10 to 13, and the first vertex is written as -14.
    const std::vector<std::int32_t> meshIds = WriteItems(meshes.size(), capacity, itemsId);
    std::vector<MeshArrays> arrays;
    std::optional<std::int32_t> meshLayout;
    for (const std::int32_t id : meshIds) {
        arrays.push_back(WriteMesh(id, meshLayout));
    }
    // Must keep the member order in which WriteMesh reserved the ids, or the arrays would no
    // longer follow the order of first meeting.
    for (std::size_t i = 0; i < arrays.size(); ++i) {
        WriteVectors(arrays[i].vertices, meshes[i].vertices);
        WriteTriangles(arrays[i].triangles, meshes[i].triangles);
        WriteColors(arrays[i].colors, meshes[i].colors);
        WriteVectors(arrays[i].normals, meshes[i].normals);
    }
    Kind(out_, RecordKind::MessageEnd);
    return out_.Take();
}

void MeshListWriter::WriteList(std::size_t size, std::int32_t version, std::int32_t rootId,
                               std::int32_t itemsId) {
    // This kind carries no library id for the class itself; the one written further down belongs
    // to the type of `_items`.
    Kind(out_, RecordKind::SystemClassWithMembersAndTypes);
    out_.I32(rootId);
    // The closing brackets complete the generic type name that the prefix opens; MeshListView
    // looks for the same prefix when it reads the list back.
    out_.LengthPrefixed(std::string(kListClassPrefix) + std::string(kScriptLibrary) + "]]");
    out_.I32(3);
    out_.LengthPrefixed("_items");
    out_.LengthPrefixed("_size");
    out_.LengthPrefixed("_version");
    // The description goes in columns, not member by member: all names, all type codes, then the
    // extra detail of each type in the same order.
    Type(out_, BinaryType::Class);
    Type(out_, BinaryType::Primitive);
    Type(out_, BinaryType::Primitive);
    out_.LengthPrefixed(ArrayOf(kMeshClass));
    out_.I32(libraryId_);
    Primitive(out_, PrimitiveType::Int32);
    Primitive(out_, PrimitiveType::Int32);
    // The values follow in member order. The array is a reference record, while the two integers
    // are bare, with no record kind in front.
    Kind(out_, RecordKind::MemberReference);
    out_.I32(itemsId);
    out_.I32(static_cast<std::int32_t>(size));
    out_.I32(version);
}

std::vector<std::int32_t> MeshListWriter::WriteItems(std::size_t size, std::int32_t capacity,
                                                     std::int32_t itemsId) {
    // The array is as long as the capacity, not the size, so the slots left over have to be filled
    // with nulls.
    WriteRecordArrayHeader(itemsId, static_cast<std::size_t>(capacity), kMeshClass);
    std::vector<std::int32_t> ids;
    for (std::size_t i = 0; i < size; ++i) {
        ids.push_back(nextId_++);
        Kind(out_, RecordKind::MemberReference);
        out_.I32(ids.back());
    }
    // For 5 meshes in a capacity of 8 this is a run of 3; a full list writes nothing.
    WriteNulls(capacity - static_cast<std::int32_t>(size));
    return ids;
}

// Picks the shortest form: one byte for a single null, two for 2 to 255, the most a byte count can
// hold, and five from 256 on.
void MeshListWriter::WriteNulls(std::int32_t count) {
    if (count == 1) {
        Kind(out_, RecordKind::ObjectNull);
    } else if (count > 1 && count < 256) {
        Kind(out_, RecordKind::ObjectNullMultiple256);
        out_.U8(static_cast<std::uint8_t>(count));
    } else if (count >= 256) {
        Kind(out_, RecordKind::ObjectNullMultiple);
        out_.I32(count);
    }
}

MeshListWriter::MeshArrays MeshListWriter::WriteMesh(std::int32_t id,
                                                     std::optional<std::int32_t>& layoutId) {
    // Later meshes name the first mesh's id in place of the member description; their references
    // then follow just the same.
    if (layoutId) {
        Kind(out_, RecordKind::ClassWithId);
        out_.I32(id);
        out_.I32(*layoutId);
    } else {
        layoutId = id;
        Kind(out_, RecordKind::ClassWithMembersAndTypes);
        out_.I32(id);
        out_.LengthPrefixed(kMeshClass);
        out_.I32(4);
        for (const std::string_view name : kMeshMembers) {
            out_.LengthPrefixed(name);
        }
        Type(out_, BinaryType::Class);
        Type(out_, BinaryType::PrimitiveArray);
        Type(out_, BinaryType::Class);
        Type(out_, BinaryType::Class);
        // Extra detail in member order: class name and library for the record arrays, only a
        // primitive code for the triangles.
        out_.LengthPrefixed(ArrayOf(kVector3Class));
        out_.I32(libraryId_);
        Primitive(out_, PrimitiveType::Int32);
        out_.LengthPrefixed(ArrayOf(kColorClass));
        out_.I32(libraryId_);
        out_.LengthPrefixed(ArrayOf(kVector3Class));
        out_.I32(libraryId_);
        // This second id is the library of the mesh class itself; the one before it belongs to the
        // type of `normals`.
        out_.I32(libraryId_);
    }
    MeshArrays arrays{};
    // Values are matched to members by position alone, so this order must be that of kMeshMembers.
    for (std::int32_t* arrayId :
         {&arrays.vertices, &arrays.triangles, &arrays.colors, &arrays.normals}) {
        *arrayId = nextId_++;
        Kind(out_, RecordKind::MemberReference);
        out_.I32(*arrayId);
    }
    return arrays;
}

// Writes only the head; the caller must follow it with exactly `length` elements, where a run of
// nulls counts as many as it stands for.
void MeshListWriter::WriteRecordArrayHeader(std::int32_t id, std::size_t length,
                                            std::string_view className) {
    Kind(out_, RecordKind::BinaryArray);
    out_.I32(id);
    out_.U8(static_cast<std::uint8_t>(ArrayShape::Single));
    out_.I32(1);
    out_.I32(static_cast<std::int32_t>(length));
    Type(out_, BinaryType::Class);
    out_.LengthPrefixed(className);
    out_.I32(libraryId_);
}

void MeshListWriter::WriteValueHead(std::string_view className,
                                    std::span<const std::string_view> members,
                                    std::optional<std::int32_t>& layoutId) {
    // The postfix step happens before the minus: with the counter at 14 the id is -14 and the
    // counter moves on to 15.
    const std::int32_t id = -nextId_++;
    if (layoutId) {
        Kind(out_, RecordKind::ClassWithId);
        out_.I32(id);
        out_.I32(*layoutId);
        return;
    }
    // The negated id is what gets stored, so later records point back to -14 and not to 14.
    layoutId = id;
    Kind(out_, RecordKind::ClassWithMembersAndTypes);
    out_.I32(id);
    out_.LengthPrefixed(className);
    out_.I32(static_cast<std::int32_t>(members.size()));
    for (const std::string_view member : members) {
        out_.LengthPrefixed(member);
    }
    for (std::size_t i = 0; i < members.size(); ++i) {
        Type(out_, BinaryType::Primitive);
    }
    // Each member's detail is a primitive code, so this head only suits records made up entirely
    // of single floats.
    for (std::size_t i = 0; i < members.size(); ++i) {
        Primitive(out_, PrimitiveType::Single);
    }
    out_.I32(libraryId_);
}

// After the first, each vector takes 21 bytes: 9 for kind, id and back pointer, 12 for the floats.
// An empty array writes only its head and leaves the layout unset for the next one.
void MeshListWriter::WriteVectors(std::int32_t id, const std::vector<Float3>& vectors) {
    WriteRecordArrayHeader(id, vectors.size(), kVector3Class);
    for (const Float3& vector : vectors) {
        WriteValueHead(kVector3Class, kVectorMembers, vectorLayout_);
        out_.Single(vector.x);
        out_.Single(vector.y);
        out_.Single(vector.z);
    }
}

void MeshListWriter::WriteColors(std::int32_t id, const std::vector<Color4>& colors) {
    WriteRecordArrayHeader(id, colors.size(), kColorClass);
    for (const Color4& color : colors) {
        WriteValueHead(kColorClass, kColorMembers, colorLayout_);
        // The floats must come in kColorMembers order, since the head names the members only once.
        out_.Single(color.r);
        out_.Single(color.g);
        out_.Single(color.b);
        out_.Single(color.a);
    }
}

// Indices are bare integers without heads or ids of their own, so the id counter does not move
// here.
void MeshListWriter::WriteTriangles(std::int32_t id, const std::vector<std::int32_t>& triangles) {
    Kind(out_, RecordKind::ArraySinglePrimitive);
    out_.I32(id);
    out_.I32(static_cast<std::int32_t>(triangles.size()));
    Primitive(out_, PrimitiveType::Int32);
    for (const std::int32_t index : triangles) {
        out_.I32(index);
    }
}

// The capacity a list reaches when items are added one at a time: none, then four, doubling.
std::int32_t GrownCapacity(std::size_t count) {
    // For 5 items the steps are 0, 4, 8; for 4 it stops at 4, and for none it stays 0.
    std::size_t capacity = 0;
    while (capacity < count) {
        capacity = capacity == 0 ? 4 : capacity * 2;
    }
    return static_cast<std::int32_t>(capacity);
}

}  // namespace

// Capacity and version are written as given, so a decoded list keeps both; a capacity below the
// mesh count throws.
std::vector<std::uint8_t> Encode(const MeshList& list) {
    return MeshListWriter().Write(list.meshes, list.capacity, list.version);
}

// Stands for a list filled by adding: 3 meshes give capacity 4, version 3 and one null slot.
std::vector<std::uint8_t> Encode(std::span<const SerializedMesh> meshes) {
    return MeshListWriter().Write(meshes, GrownCapacity(meshes.size()),
                                  static_cast<std::int32_t>(meshes.size()));
}

}  // namespace engine::nrbf
