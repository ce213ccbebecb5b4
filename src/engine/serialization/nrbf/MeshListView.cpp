/*
 * Checks a decoded object graph against the shape of a mesh list, then copies single arrays out of
 * it on request. The constructor walks the graph from its root and runs ReadElements with a null
 * output, which only checks; Copy runs the same function with a real output. The two share what
 * the constructor stored: pointers to the graph's element lists and, for each record layout met,
 * the offsets of its floats. Copy only looks these up, so it depends on the graph staying alive
 * and unchanged.
 */
#include "engine/serialization/nrbf/MeshListView.h"

#include <fmt/format.h>

#include <bit>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/serialization/nrbf/MeshList.h"
#include "engine/serialization/nrbf/MeshRecordNames.h"

namespace engine::nrbf {
namespace {

// Stored floats and integers are little-endian; whole runs of them are copied as they are.
static_assert(std::endian::native == std::endian::little);

// Being noreturn, it lets the helpers below dereference an optional or pointer straight after
// their check, with no else branch.
[[noreturn]] void Fail(const std::string& problem) {
    throw MeshLibraryError("rock mesh library: " + problem);
}

ClassRef RequireClass(const ObjectGraph& graph, const Value& value, std::string_view className,
                      const std::string& what) {
    const std::optional<ClassRef> instance = graph.FollowClass(value);
    if (!instance) {
        Fail(fmt::format("{} is not a {} record", what, className));
    }
    // The name must match in full, unlike the root's, which is compared by prefix only.
    if (instance->layout().name != className) {
        Fail(fmt::format("{} is a {}, not a {}", what, instance->layout().name, className));
    }
    return *instance;
}

// Only a missing member fails here; a null one is handed back for the caller to judge, which is
// how a null array gets through to ArrayElements.
Value RequireMember(const ClassRef& instance, std::string_view name, const std::string& what) {
    const std::optional<Value> value = instance.Member(name);
    if (!value) {
        Fail(fmt::format("{} has no member '{}'", what, name));
    }
    return *value;
}

// Accepts the exact stored type and converts nothing, so the record-by-record path takes the same
// floats as the bulk copy.
float RequireSingle(const ClassRef& instance, std::string_view name, const std::string& what) {
    const Value value = RequireMember(instance, name, what);
    if (!value.IsPrimitive(PrimitiveType::Single)) {
        Fail(fmt::format("{}.{} is not a single-precision float", what, name));
    }
    return value.AsSingle();
}

std::int32_t RequireInt32(const ClassRef& instance, std::string_view name,
                          const std::string& what) {
    const Value value = RequireMember(instance, name, what);
    if (!value.IsPrimitive(PrimitiveType::Int32)) {
        Fail(fmt::format("{}.{} is not a 32-bit integer", what, name));
    }
    // The type check above means the narrowing from the wider signed value loses nothing.
    return static_cast<std::int32_t>(value.AsSigned());
}

// The elements of a one-dimensional array member; none for a null member. `name()` says which
// array it is, for the message.
template <typename Name>
const ElementList* ArrayElements(const ObjectGraph& graph, const Value& value, Name name) {
    // Tested before the reference is followed, since a null array is allowed and counts as having
    // no elements.
    if (value.IsNull()) {
        return nullptr;
    }
    // std::get_if gives null both for another kind of object and for a null pointer, so one test
    // covers both.
    const auto* array = std::get_if<ArrayObject>(graph.Follow(value));
    if (array == nullptr || array->lengths.size() != 1) {
        Fail(fmt::format("{} is not a one-dimensional array", name()));
    }
    return &array->elements;
}

// The value records an array of a mesh holds: their class and float members, in copy order.
struct RecordShape {
    std::string_view className;
    std::span<const std::string_view> members;  // all floats
};

constexpr RecordShape kVectorShape{kVector3Class, kVectorMembers};
constexpr RecordShape kColorShape{kColorClass, kColorMembers};

// The records of `array`; none for the triangles, which are integers.
const RecordShape* ShapeOf(MeshArray array) {
    // A null result doubles as the mark for plain integers; ElementBytes, CopyWhole and
    // ReadElement all branch on it.
    switch (array) {
        case MeshArray::Vertices:
        case MeshArray::Normals:
            return &kVectorShape;
        case MeshArray::Colors:
            return &kColorShape;
        case MeshArray::Triangles:
            break;
    }
    return nullptr;
}

// Where the floats of a vector or colour sit within the records of `layout`, if it is the
// layout of one of them with all those members as floats.
MeshListView::RunFloats FloatsOf(const RecordRun& run) {
    // The shape is picked by the run's class name, not by the array being read, so the result can
    // be kept per layout and shared by vertices and normals.
    for (const RecordShape* shape : {&kVectorShape, &kColorShape}) {
        if (run.layout->name != shape->className) {
            continue;
        }
        MeshListView::RunFloats found{shape->members.size(), {}};
        for (std::size_t i = 0; i < shape->members.size(); ++i) {
            const std::optional<std::size_t> member = run.layout->IndexOf(shape->members[i]);
            if (!member || run.layout->members[*member].type.primitive != PrimitiveType::Single) {
                // Zero floats makes CopyWhole turn the run down, and ReadElement then meets the
                // bad member and names it.
                return {};
            }
            // Offsets follow the shape's member order, not the stored one: members stored as z, y,
            // x at bytes 0, 4, 8 give 8, 4, 0, and the copy still comes out as x, y, z.
            found.offsets[i] = run.OffsetOf(*member);
        }
        return found;
    }
    return {};
}

// Copies a piece of elements of `array` that needs no check element by element into `out`
// (unless null); false (nothing copied) for any other piece. `floatsOf(run)` tells where the
// floats sit in a run's records.
template <typename FloatsOfRun>
bool CopyWhole(const ElementList::Piece& piece, MeshArray array, FloatsOfRun floatsOf,
               std::byte* out) {
    if (const RecordShape* shape = ShapeOf(array)) {
        const auto* run = std::get_if<RecordRun>(&piece);
        if (run == nullptr) {
            return false;
        }
        const MeshListView::RunFloats& found = floatsOf(*run);
        // The float count stands in for the class: a colour run inside a vertex array has 4 floats
        // where 3 are wanted, so it is left to ReadElement, which reports the wrong class. This
        // holds only while no two shapes have the same number of members.
        if (found.floats != shape->members.size()) {
            return false;
        }
        // Comes after the tests so that a check-only call gives the same answer as the later
        // copying call.
        if (out == nullptr) {
            return true;
        }
        const std::size_t bytes = shape->members.size() * sizeof(float);
        // One copy of the whole run needs both conditions: for vectors, a stride of 12 and offsets
        // 0, 4, 8. A larger stride means other bytes lie between the floats of neighbouring
        // records, and other offsets mean another member order.
        bool packed = run->stride == bytes;
        for (std::size_t i = 0; i < shape->members.size(); ++i) {
            packed = packed && found.offsets[i] == i * sizeof(float);
        }
        if (packed) {
            std::memcpy(out, run->bytes.data(), run->bytes.size());
            return true;
        }
        // Gathers float by float: the source steps by the run's stride, the output by the packed
        // size. The y of the second vector lands at 1 * 12 + 1 * 4 = byte 16.
        for (std::size_t record = 0; record < run->count; ++record) {
            for (std::size_t i = 0; i < shape->members.size(); ++i) {
                std::memcpy(out + record * bytes + i * sizeof(float),
                            run->Record(record) + found.offsets[i], sizeof(float));
            }
        }
        return true;
    }
    const auto* block = std::get_if<PrimitiveBlock>(&piece);
    // A block of another primitive type is refused here, so that ReadElement can name its first
    // element as the fault.
    if (block == nullptr || block->type != PrimitiveType::Int32) {
        return false;
    }
    if (out != nullptr) {
        std::memcpy(out, block->bytes.data(), block->bytes.size());
    }
    return true;
}

// Checks one element of `array` (the one at `index` of the array `where()` names) and, unless
// `out` is null, copies it there.
template <typename Where>
void ReadElement(const ObjectGraph& graph, const Value& element, MeshArray array, std::size_t index,
                 Where where, std::byte* out) {
    // `out` already points at this element's own place, so the offsets below start from zero.
    const RecordShape* shape = ShapeOf(array);
    if (shape == nullptr) {
        if (!element.IsPrimitive(PrimitiveType::Int32)) {
            Fail(fmt::format("{}[{}] is not a 32-bit integer", where(), index));
        }
        const auto value = static_cast<std::int32_t>(element.AsSigned());
        if (out != nullptr) {
            std::memcpy(out, &value, sizeof(value));
        }
        return;
    }
    const std::string item = fmt::format("{}[{}]", where(), index);
    const ClassRef record = RequireClass(graph, element, shape->className, item);
    for (std::size_t i = 0; i < shape->members.size(); ++i) {
        // Members are looked up by name, so the stored order of the record does not matter here
        // either.
        const float value = RequireSingle(record, shape->members[i], item);
        if (out != nullptr) {
            std::memcpy(out + i * sizeof(float), &value, sizeof(value));
        }
    }
}

// Reads every element of `elements` in order, whole pieces where it can; with `out` null only
// checks them.
template <typename Where, typename FloatsOfRun>
void ReadElements(const ObjectGraph& graph, const ElementList& elements, MeshArray array,
                  Where where, FloatsOfRun floatsOf, std::byte* out) {
    const std::size_t bytes = ElementBytes(array);
    for (std::size_t piece = 0; piece < elements.pieceCount(); ++piece) {
        const std::size_t start = elements.pieceStart(piece);
        // A null output must stay null: adding an offset to it would turn the checking pass into a
        // writing one. Otherwise a vertex piece starting at element 100 is written from byte 1200.
        if (CopyWhole(elements.piece(piece), array, floatsOf,
                      out == nullptr ? nullptr : out + start * bytes)) {
            continue;
        }
        // A piece ends where the next begins and the last one at the list's size: with starts 0
        // and 100 and 130 elements, the second piece covers 100 to 129.
        const std::size_t end =
            piece + 1 < elements.pieceCount() ? elements.pieceStart(piece + 1) : elements.size();
        for (std::size_t i = start; i < end; ++i) {
            ReadElement(graph, elements[i], array, i, where,
                        out == nullptr ? nullptr : out + i * bytes);
        }
    }
}

}  // namespace

// Derived from the same shapes that steer the copying, so buffer sizes and write offsets cannot
// drift apart.
std::size_t ElementBytes(MeshArray array) {
    const RecordShape* shape = ShapeOf(array);
    return shape == nullptr ? sizeof(std::int32_t) : shape->members.size() * sizeof(float);
}

MeshListView::MeshListView(const ObjectGraph& graph) : graph_(&graph) {
    const std::optional<ClassRef> list = graph.FindClass(graph.rootId());
    // The prefix stops after the element class, so the library name and version that follow in the
    // type name are not compared.
    if (!list || !list->layout().name.starts_with(kListClassPrefix)) {
        Fail("the root object is not a list of sMesh records");
    }
    const std::string what = "the list";
    const auto* items =
        ArrayElements(graph, RequireMember(*list, "_items", what), [] { return "the list items"; });
    const std::int32_t size = RequireInt32(*list, "_size", what);
    version_ = RequireInt32(*list, "_version", what);
    // Capacity is not a stored member but the length of the item array. A null array gives 0, so
    // only a size of 0 passes the next check and `items` is never dereferenced below.
    capacity_ = items == nullptr ? 0 : static_cast<std::int32_t>(items->size());
    // Also rules out a negative size before the cast to an unsigned type in the reserve call.
    if (size < 0 || size > capacity_) {
        Fail(fmt::format("the list holds {} meshes in room for {}", size, capacity_));
    }
    // Works out each layout once, at the first run that uses it. Returning a reference is fine
    // because std::unordered_map keeps its elements in place when it grows.
    const auto floatsOf = [this](const RecordRun& run) -> const RunFloats& {
        const auto found = runFloats_.find(run.layout.get());
        return found != runFloats_.end()
                   ? found->second
                   : runFloats_.emplace(run.layout.get(), FloatsOf(run)).first->second;
    };
    meshes_.reserve(static_cast<std::size_t>(size));
    for (std::int32_t i = 0; i < size; ++i) {
        const std::string mesh = fmt::format("mesh {}", i);
        const ClassRef record =
            RequireClass(graph, (*items)[static_cast<std::size_t>(i)], kMeshClass, mesh);
        std::array<const ElementList*, 4>& arrays = meshes_.emplace_back();
        // The index serves as the position in kMeshMembers, the slot in `arrays` and the MeshArray
        // value, so the three orders must stay the same.
        for (std::size_t member = 0; member < kMeshMembers.size(); ++member) {
            // Passed on as a callable so that no name is formatted for arrays read in whole
            // pieces.
            const auto where = [&] { return fmt::format("{}.{}", mesh, kMeshMembers[member]); };
            arrays[member] =
                ArrayElements(graph, RequireMember(record, kMeshMembers[member], mesh), where);
            if (arrays[member] != nullptr) {
                ReadElements(graph, *arrays[member], static_cast<MeshArray>(member), where,
                             floatsOf, nullptr);
            }
        }
    }
}

// at() throws std::out_of_range for a bad mesh index; Copy calls this first and can then index
// without a check.
std::size_t MeshListView::Count(std::size_t mesh, MeshArray array) const {
    const ElementList* elements = meshes_.at(mesh)[static_cast<std::size_t>(array)];
    return elements == nullptr ? 0 : elements->size();
}

void MeshListView::Copy(std::size_t mesh, MeshArray array, std::span<std::byte> out) const {
    // The size must match exactly: 10 vertices need 120 bytes, and 124 are refused just as 116
    // are.
    if (out.size() != Count(mesh, array) * ElementBytes(array)) {
        throw std::invalid_argument(
            fmt::format("{} bytes are no room for the {} elements of {} bytes of mesh {}'s "
                        "array {}",
                        out.size(), Count(mesh, array), ElementBytes(array), mesh,
                        kMeshMembers[static_cast<std::size_t>(array)]));
    }
    const ElementList* elements = meshes_[mesh][static_cast<std::size_t>(array)];
    if (elements != nullptr) {
        // Checked when the view was made: nothing here fails.
        ReadElements(
            *graph_, *elements, array, [] { return std::string(); },
            [this](const RecordRun& run) -> const RunFloats& {
                // A plain lookup is enough, since the constructor has been through the same pieces
                // and stored an entry for each layout asked for here.
                return runFloats_.at(run.layout.get());
            },
            out.data());
    }
}

}  // namespace engine::nrbf
