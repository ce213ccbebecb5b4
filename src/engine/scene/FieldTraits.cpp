/*
 * Decodes JSON values into typed fields and copies fields when objects are cloned. Each decoder
 * checks the value's shape first and reports a mismatch through the context, whose failure calls
 * throw, so the code after a check relies on it. Records look up each key in their reflected type
 * and pass the value to that field's decoder, while callback entries are queued with the context
 * because the objects they name may not exist yet.
 */
#include "engine/scene/FieldTraits.h"

#include <cxxabi.h>
#include <fmt/ranges.h>

#include <cstdlib>
#include <memory>

#include "engine/scene/Reflection.h"

namespace engine {

// The caller's out must have room for count floats. Elements ahead of a bad one have already been
// written when the failure is thrown.
void DecodeFloats(const nlohmann::json& value, float* out, std::size_t count,
                  DecodeContext& context) {
    if (!value.is_array() || value.size() != count) {
        context.Fail(fmt::format("an array of {} numbers", count), value);
    }
    for (std::size_t i = 0; i < count; ++i) {
        // Adds the index to the error path for this element only; the destructor removes it, even
        // when decoding throws.
        DecodePath path(context, i);
        FieldTraits<float>::Decode(value[i], out[i], context);
    }
}

void FieldTraits<Quaternion>::Decode(const nlohmann::json& value, Quaternion& out,
                                     DecodeContext& context) {
    Vector3 degrees{0.0f};
    DecodeFloats(value, &degrees.x, 3, context);
    out = Euler(degrees);
}

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

bool ParseHexColor(std::string_view text, Color& out) {
    if (text.size() != 7 && text.size() != 9) {
        return false;
    }
    if (text[0] != '#') {
        return false;
    }
    float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    // Seven characters give three passes and leave alpha at 1; nine give a fourth pass that reads
    // alpha.
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        const int high = HexDigit(text[1 + i * 2]);
        const int low = HexDigit(text[2 + i * 2]);
        if (high < 0 || low < 0) {
            return false;
        }
        // "#FF8000" gives 255, 128 and 0, so the channels become 1, about 0.502 and 0.
        channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

}  // namespace

void FieldTraits<Color>::Decode(const nlohmann::json& value, Color& out, DecodeContext& context) {
    constexpr std::string_view kExpected =
        "a colour: [r, g, b], [r, g, b, a] with 0..1 components, or \"#RRGGBB\" / \"#RRGGBBAA\"";
    if (value.is_string()) {
        if (!ParseHexColor(value.get_ref<const std::string&>(), out)) {
            context.Fail(kExpected, value);
        }
        return;
    }
    if (!value.is_array() || (value.size() != 3 && value.size() != 4)) {
        context.Fail(kExpected, value);
    }
    float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    DecodeFloats(value, channels, value.size(), context);
    out = {channels[0], channels[1], channels[2], channels[3]};
}

void FieldTraits<Callbacks>::Decode(const nlohmann::json& value, Callbacks& out,
                                    DecodeContext& context) {
    if (!value.is_array()) {
        context.Fail("an array of callback entries", value);
    }
    // Sized before anything is queued, since each deferred entry is found again by its index in
    // out.
    out.entries().assign(value.size(), Callbacks::Entry{});
    for (std::size_t i = 0; i < value.size(); ++i) {
        DecodePath path(context, i);
        if (!value[i].is_object()) {
            context.Fail("a callback entry object", value[i]);
        }
        context.ResolveCallbackLater(value[i], out, i);
    }
}

// Targets inside the cloned hierarchy become their copies, and those outside it stay as they are.
// The source must not be the destination, which is cleared first.
void FieldTraits<Callbacks>::Copy(const Callbacks& source, Callbacks& destination,
                                  const CloneContext& context) {
    destination.Clear();
    for (const Callbacks::Entry& entry : source.entries()) {
        Callbacks::Entry copy = entry;
        copy.target = MakeRef(ConvertReference<Component>(context.Remap(entry.target.GetObject())));
        // Only an object argument needs remapping; other kinds were copied with the entry.
        if (const auto* argument = std::get_if<Ref<Object>>(&entry.argument)) {
            copy.argument = MakeRef(context.Remap(argument->GetObject()));
        }
        destination.Add(std::move(copy));
    }
}

void DecodeRecord(const TypeInfo& type, void* record, const nlohmann::json& value,
                  DecodeContext& context) {
    if (!value.is_object()) {
        context.Fail(fmt::format("an object with the fields of {}", type.name()), value);
    }
    // The loop follows the JSON keys, so a field the content omits keeps the value it already had.
    for (const auto& [key, fieldValue] : value.items()) {
        void* owner = record;
        const FieldInfo* field = type.FindField(key, owner);
        // Pushed before the null check so that the error for an unknown field includes its key in
        // the path.
        DecodePath path(context, key);
        if (field == nullptr) {
            context.FailMessage(fmt::format("{} has no field '{}' (it has: {})", type.name(), key,
                                            fmt::join(type.FieldNames(), ", ")));
        }
        field->Decode(owner, fieldValue, context);
    }
}

// Runs each field's own copy, which lets references be remapped where plain assignment would leave
// them on the original's objects.
void CopyRecordFields(const TypeInfo& type, const void* source, void* destination,
                      const CloneContext& context) {
    type.ForEachFieldPair(source, destination,
                          [&context](const FieldInfo& field, const void* from, void* to) {
                              field.Copy(from, to, context);
                          });
}

std::string ReferenceTypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, so it must be released with free. If
    // demangling fails, the raw type name is returned.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

}  // namespace engine
