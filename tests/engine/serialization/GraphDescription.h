// Prints a decoded graph, or the error that stopped it, in one canonical text: every object
// reachable from the root by id, whatever way the decoder kept it. Two decodings that print the
// same read the same graph.
#pragma once

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <string>
#include <vector>

#include "engine/serialization/nrbf/DecodeError.h"
#include "engine/serialization/nrbf/Decoder.h"

namespace engine::nrbf::testing {

inline std::string ValueText(const Value& value) {
    switch (value.kind) {
        case Value::Kind::Null:
            return "null";
        case Value::Kind::Reference:
            return fmt::format("#{}", value.reference);
        case Value::Kind::Primitive:
            break;
    }
    return fmt::format("{}:{:x}", PrimitiveTypeName(value.type), value.bits);
}

inline std::string DescribeObject(const ObjectGraph& graph, ObjectId id) {
    if (const std::optional<ClassRef> instance = graph.FindClass(id)) {
        const ClassLayout& layout = instance->layout();
        std::string line = fmt::format("class {} [{}]", layout.name, layout.library);
        for (std::size_t i = 0; i < layout.members.size(); ++i) {
            line += fmt::format(" {}={}", layout.members[i].name, ValueText(instance->At(i)));
        }
        return line;
    }
    if (const auto* array = std::get_if<ArrayObject>(graph.Find(id))) {
        std::string line = fmt::format(
            "array shape {} lengths {} bounds {} of {}/{}", static_cast<int>(array->shape),
            fmt::join(array->lengths, ","), fmt::join(array->lowerBounds, ","),
            static_cast<int>(array->elementType.kind), array->elementType.className);
        for (std::size_t i = 0; i < array->elements.size(); ++i) {
            line += fmt::format(" {}", ValueText(array->elements[i]));
        }
        return line;
    }
    if (const auto* string = std::get_if<StringObject>(graph.Find(id))) {
        return "string " + string->text;
    }
    return "missing";
}

// Every object of the graph by id.
inline std::string Describe(const ObjectGraph& graph) {
    std::string described = fmt::format("root {} objects {}\n", graph.rootId(), graph.size());
    for (const IdRange& range : graph.idRanges()) {
        for (std::int64_t id = range.low; id <= range.high; ++id) {
            described +=
                fmt::format("{}: {}\n", id, DescribeObject(graph, static_cast<ObjectId>(id)));
        }
    }
    return described;
}

// The graph as Describe prints it, or where and why decoding failed.
inline std::string Outcome(std::span<const std::uint8_t> bytes, DecodeOptions options = {}) {
    try {
        return Describe(Decode(bytes, options));
    } catch (const DecodeError& error) {
        return fmt::format("error at {} in {}: {}", error.offset(), error.recordKind(),
                           error.problem());
    }
}

}  // namespace engine::nrbf::testing
