// Treats arbitrary bytes as a rock mesh library file. Decoding must either give a graph whose
// every reference leads to an object, or fail with the decoder's own errors; reading runs of value
// records in one go must give the same graph, or the same error, as reading every record on its
// own; a mesh list that decodes must survive writing and reading back unchanged; a list read in
// one pass must read the same through its graph. Never a crash, hang or huge allocation.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <variant>

#include "GraphDescription.h"
#include "SameBits.h"
#include "engine/serialization/nrbf/DecodeError.h"
#include "engine/serialization/nrbf/Decoder.h"
#include "engine/serialization/nrbf/MeshList.h"
#include "engine/serialization/nrbf/MeshListDecode.h"

namespace {

using engine::nrbf::ArrayObject;
using engine::nrbf::ClassObject;
using engine::nrbf::ObjectGraph;
using engine::nrbf::Value;

void CheckReference(const ObjectGraph& graph, const Value& value) {
    if (value.IsReference() && !graph.Contains(value.reference)) {
        std::abort();
    }
}

void CheckGraph(std::span<const std::uint8_t> bytes) {
    try {
        const ObjectGraph graph = engine::nrbf::Decode(bytes);
        if (!graph.Contains(graph.rootId())) {
            std::abort();
        }
        for (const engine::nrbf::Object& object : graph.objects()) {
            if (const auto* instance = std::get_if<ClassObject>(&object)) {
                if (instance->values.size() != instance->layout->members.size()) {
                    std::abort();
                }
                for (const Value& value : instance->values) {
                    CheckReference(graph, value);
                }
            } else if (const auto* array = std::get_if<ArrayObject>(&object)) {
                std::size_t elements = 1;
                for (const std::int32_t length : array->lengths) {
                    elements *= static_cast<std::size_t>(length);
                }
                if (array->elements.size() != elements) {
                    std::abort();
                }
                for (std::size_t i = 0; i < elements; ++i) {
                    CheckReference(graph, array->elements[i]);
                }
            }
        }
    } catch (const engine::nrbf::DecodeError&) {
        // A broken stream is reported this way; that is the expected outcome.
    }
}

void CheckRecordRuns(std::span<const std::uint8_t> bytes) {
    using engine::nrbf::testing::Outcome;
    if (Outcome(bytes) != Outcome(bytes, {.recordRuns = false})) {
        std::abort();
    }
}

void CheckMeshList(std::span<const std::uint8_t> bytes) {
    try {
        const engine::nrbf::MeshList list = engine::nrbf::DecodeMeshList(bytes);
        const std::vector<std::uint8_t> written = engine::nrbf::Encode(list);
        if (engine::nrbf::Encode(engine::nrbf::DecodeMeshList(written)) != written) {
            std::abort();
        }
    } catch (const engine::nrbf::DecodeError&) {
    } catch (const engine::nrbf::MeshLibraryError&) {
    }
}

// A stream read in one pass must be one the general path reads to the same meshes, bit for bit.
void CheckOnePassReading(std::span<const std::uint8_t> bytes) {
    using engine::nrbf::MeshList;
    using engine::nrbf::SerializedMesh;
    const std::optional<MeshList> fast = engine::nrbf::ReadFormatterMeshes<SerializedMesh>(bytes);
    if (!fast) {
        return;
    }
    try {
        const ObjectGraph graph = engine::nrbf::Decode(bytes);
        const MeshList general =
            engine::nrbf::CopyMeshList<SerializedMesh>(engine::nrbf::MeshListView(graph));
        if (!engine::nrbf::testing::SameBits(*fast, general)) {
            std::abort();
        }
    } catch (const engine::nrbf::DecodeError&) {
        std::abort();
    } catch (const engine::nrbf::MeshLibraryError&) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    CheckGraph(bytes);
    CheckRecordRuns(bytes);
    CheckMeshList(bytes);
    CheckOnePassReading(bytes);
    return 0;
}
