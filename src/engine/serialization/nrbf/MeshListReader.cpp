// Reads a decoded graph as a mesh list, checking its shape member by member.
#include <fmt/format.h>

#include <string>

#include "engine/serialization/nrbf/Decoder.h"
#include "engine/serialization/nrbf/MeshList.h"
#include "engine/serialization/nrbf/MeshRecordNames.h"

namespace engine::nrbf {
namespace {

[[noreturn]] void Fail(const std::string& problem) {
    throw MeshLibraryError("rock mesh library: " + problem);
}

const ClassObject& RequireClass(const ObjectGraph& graph, const Value& value,
                                std::string_view className, const std::string& what) {
    const auto* instance = std::get_if<ClassObject>(graph.Follow(value));
    if (instance == nullptr) {
        Fail(fmt::format("{} is not a {} record", what, className));
    }
    if (instance->layout->name != className) {
        Fail(fmt::format("{} is a {}, not a {}", what, instance->layout->name, className));
    }
    return *instance;
}

const Value& RequireMember(const ClassObject& instance, std::string_view name,
                           const std::string& what) {
    const Value* value = instance.Member(name);
    if (value == nullptr) {
        Fail(fmt::format("{} has no member '{}'", what, name));
    }
    return *value;
}

float RequireSingle(const ClassObject& instance, std::string_view name, const std::string& what) {
    const Value& value = RequireMember(instance, name, what);
    if (!value.IsPrimitive(PrimitiveType::Single)) {
        Fail(fmt::format("{}.{} is not a single-precision float", what, name));
    }
    return value.AsSingle();
}

// The elements of a one-dimensional array member; none for a null member.
const std::vector<Value>* ArrayElements(const ObjectGraph& graph, const Value& value,
                                        const std::string& what) {
    if (value.IsNull()) {
        return nullptr;
    }
    const auto* array = std::get_if<ArrayObject>(graph.Follow(value));
    if (array == nullptr || array->lengths.size() != 1) {
        Fail(fmt::format("{} is not a one-dimensional array", what));
    }
    return &array->elements;
}

std::vector<Float3> ReadVectors(const ObjectGraph& graph, const ClassObject& mesh,
                                std::string_view name, const std::string& what) {
    std::vector<Float3> vectors;
    const std::string where = fmt::format("{}.{}", what, name);
    const auto* elements = ArrayElements(graph, RequireMember(mesh, name, what), where);
    if (elements == nullptr) {
        return vectors;
    }
    vectors.reserve(elements->size());
    for (std::size_t i = 0; i < elements->size(); ++i) {
        const std::string item = fmt::format("{}[{}]", where, i);
        const ClassObject& vector = RequireClass(graph, (*elements)[i], kVector3Class, item);
        vectors.push_back({RequireSingle(vector, "x", item), RequireSingle(vector, "y", item),
                           RequireSingle(vector, "z", item)});
    }
    return vectors;
}

std::vector<Color4> ReadColors(const ObjectGraph& graph, const ClassObject& mesh,
                               const std::string& what) {
    std::vector<Color4> colors;
    const std::string where = what + ".colors";
    const auto* elements = ArrayElements(graph, RequireMember(mesh, "colors", what), where);
    if (elements == nullptr) {
        return colors;
    }
    colors.reserve(elements->size());
    for (std::size_t i = 0; i < elements->size(); ++i) {
        const std::string item = fmt::format("{}[{}]", where, i);
        const ClassObject& color = RequireClass(graph, (*elements)[i], kColorClass, item);
        colors.push_back({RequireSingle(color, "r", item), RequireSingle(color, "g", item),
                          RequireSingle(color, "b", item), RequireSingle(color, "a", item)});
    }
    return colors;
}

std::vector<std::int32_t> ReadTriangles(const ObjectGraph& graph, const ClassObject& mesh,
                                        const std::string& what) {
    std::vector<std::int32_t> triangles;
    const std::string where = what + ".triangles";
    const auto* elements = ArrayElements(graph, RequireMember(mesh, "triangles", what), where);
    if (elements == nullptr) {
        return triangles;
    }
    triangles.reserve(elements->size());
    for (std::size_t i = 0; i < elements->size(); ++i) {
        if (!(*elements)[i].IsPrimitive(PrimitiveType::Int32)) {
            Fail(fmt::format("{}[{}] is not a 32-bit integer", where, i));
        }
        triangles.push_back(static_cast<std::int32_t>((*elements)[i].AsSigned()));
    }
    return triangles;
}

std::int32_t RequireInt32(const ClassObject& instance, std::string_view name,
                          const std::string& what) {
    const Value& value = RequireMember(instance, name, what);
    if (!value.IsPrimitive(PrimitiveType::Int32)) {
        Fail(fmt::format("{}.{} is not a 32-bit integer", what, name));
    }
    return static_cast<std::int32_t>(value.AsSigned());
}

}  // namespace

MeshList DecodeMeshList(std::span<const std::uint8_t> bytes) {
    const ObjectGraph graph = Decode(bytes);
    const auto* list = std::get_if<ClassObject>(graph.Root());
    if (list == nullptr || !list->layout->name.starts_with(kListClassPrefix)) {
        Fail("the root object is not a list of sMesh records");
    }
    const std::string what = "the list";
    const auto* items =
        ArrayElements(graph, RequireMember(*list, "_items", what), "the list items");
    const std::int32_t size = RequireInt32(*list, "_size", what);
    MeshList result;
    result.version = RequireInt32(*list, "_version", what);
    result.capacity = items == nullptr ? 0 : static_cast<std::int32_t>(items->size());
    if (size < 0 || size > result.capacity) {
        Fail(fmt::format("the list holds {} meshes in room for {}", size, result.capacity));
    }
    result.meshes.reserve(static_cast<std::size_t>(size));
    for (std::int32_t i = 0; i < size; ++i) {
        const std::string mesh = fmt::format("mesh {}", i);
        const ClassObject& record =
            RequireClass(graph, (*items)[static_cast<std::size_t>(i)], kMeshClass, mesh);
        result.meshes.push_back(
            {ReadVectors(graph, record, "vertices", mesh), ReadTriangles(graph, record, mesh),
             ReadColors(graph, record, mesh), ReadVectors(graph, record, "normals", mesh)});
    }
    return result;
}

std::vector<SerializedMesh> DecodeMeshLibrary(std::span<const std::uint8_t> bytes) {
    return DecodeMeshList(bytes).meshes;
}

}  // namespace engine::nrbf
