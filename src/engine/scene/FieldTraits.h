// How each kind of reflected field is read from content and copied when an object is cloned.
// Specialise FieldTraits<T> to teach the engine a new field type.
#pragma once

#include <cmath>
#include <concepts>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Callbacks.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace engine {

class TypeInfo;
template <class T>
const TypeInfo& TypeInfoOf();

// What a field decoder needs from the content loader: where it is (for error messages), how to
// fail, and how to resolve object references once every object of the file exists.
class DecodeContext {
public:
    virtual ~DecodeContext() = default;

    // Throws the loader's error naming the file, the JSON path and what was expected.
    [[noreturn]] virtual void Fail(std::string_view expected, const nlohmann::json& got) = 0;
    [[noreturn]] virtual void FailMessage(std::string_view message) = 0;
    virtual void PushKey(std::string_view key) = 0;
    virtual void PushIndex(std::size_t index) = 0;
    virtual void Pop() = 0;

    // `reference` is content's reference value ({"ref": id}, {"template": name}, {"asset": name});
    // `assign` is called with the object it names once all objects exist and must return false
    // when that object cannot stand for `expectedType`.
    virtual void ResolveLater(const nlohmann::json& reference, std::string expectedType,
                              std::function<bool(Object*)> assign) = 0;
    // Callback entries are resolved after objects too; see Callbacks decoding.
    virtual void ResolveCallbackLater(const nlohmann::json& entry, Callbacks& callbacks,
                                      std::size_t index) = 0;
};

// Scoped JSON path step for decoders.
class DecodePath {
public:
    DecodePath(DecodeContext& context, std::string_view key) : context_(context) {
        context_.PushKey(key);
    }
    DecodePath(DecodeContext& context, std::size_t index) : context_(context) {
        context_.PushIndex(index);
    }
    ~DecodePath() { context_.Pop(); }
    DecodePath(const DecodePath&) = delete;
    DecodePath& operator=(const DecodePath&) = delete;

private:
    DecodeContext& context_;
};

// Maps objects of a cloned hierarchy to their copies; objects outside it map to themselves.
class CloneContext {
public:
    virtual ~CloneContext() = default;
    virtual Object* Remap(Object* original) const = 0;
};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};

// An object as seen through a reference of type T: the thing itself when it is a T, its game
// object or transform, or the T component on its game object (as when a designer drags an
// object onto a component field). Null when it has none.
template <class T>
T* ConvertReference(Object* object) {
    if (object == nullptr) {
        return nullptr;
    }
    if (auto* direct = dynamic_cast<T*>(object)) {
        return direct;
    }
    GameObject* owner = nullptr;
    if (auto* component = dynamic_cast<Component*>(object)) {
        owner = &component->gameObject();
    } else if (auto* transform = dynamic_cast<Transform*>(object)) {
        owner = &transform->gameObject();
    } else {
        owner = dynamic_cast<GameObject*>(object);
    }
    if (owner == nullptr) {
        return nullptr;
    }
    if constexpr (std::is_same_v<T, GameObject>) {
        return owner;
    } else if constexpr (std::is_same_v<T, Transform>) {
        return &owner->transform();
    } else {
        return owner->GetComponent<T>();
    }
}

// The Object that owns an interface or part pointer (for Ref bookkeeping).
template <class T>
Object* OwnerObjectOf(T* pointer) {
    if (pointer == nullptr) {
        return nullptr;
    }
    if constexpr (std::is_base_of_v<Object, T>) {
        return pointer;
    } else {
        return dynamic_cast<Object*>(pointer);
    }
}

// A Ref to a part or interface, with the handle of the object that owns it.
template <class T>
Ref<T> MakeRef(T* pointer) {
    return Ref<T>::FromParts(OwnerObjectOf(pointer), pointer);
}

template <class T, class Enable = void>
struct FieldTraits {
    static_assert(sizeof(T) == 0, "no FieldTraits for this field type");
};

template <class T>
struct PlainCopy {
    static void Copy(const T& source, T& destination, const CloneContext&) { destination = source; }
};

template <>
struct FieldTraits<bool> : PlainCopy<bool> {
    static void Decode(const nlohmann::json& value, bool& out, DecodeContext& context) {
        if (!value.is_boolean()) {
            context.Fail("true or false", value);
        }
        out = value.get<bool>();
    }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>>
    : PlainCopy<T> {
    static void Decode(const nlohmann::json& value, T& out, DecodeContext& context) {
        if (value.is_number_integer()) {
            if (value.is_number_unsigned()) {
                const auto v = value.get<std::uint64_t>();
                if (v <= static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
                    out = static_cast<T>(v);
                    return;
                }
            } else {
                const auto v = value.get<std::int64_t>();
                if (std::cmp_greater_equal(v, std::numeric_limits<T>::min()) &&
                    std::cmp_less_equal(v, std::numeric_limits<T>::max())) {
                    out = static_cast<T>(v);
                    return;
                }
            }
            context.Fail("a whole number in range", value);
        }
        context.Fail("a whole number", value);
    }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> : PlainCopy<T> {
    static void Decode(const nlohmann::json& value, T& out, DecodeContext& context) {
        if (!value.is_number()) {
            context.Fail("a number", value);
        }
        // Narrowing a double that T cannot hold is undefined; infinities are no designer's value.
        const double number = value.get<double>();
        if (!(std::fabs(number) <= static_cast<double>(std::numeric_limits<T>::max()))) {
            context.Fail("a number in range", value);
        }
        out = static_cast<T>(number);
    }
};

// Enumerations are stored as their numbers. An enumeration whose header declares
// `bool EnumFromName(std::string_view, E&)` next to it may also be written by name.
template <class T>
concept NamedEnum = requires(std::string_view name, T& out) {
    { EnumFromName(name, out) } -> std::same_as<bool>;
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_enum_v<T>>> : PlainCopy<T> {
    static void Decode(const nlohmann::json& value, T& out, DecodeContext& context) {
        if constexpr (NamedEnum<T>) {
            if (value.is_string()) {
                if (!EnumFromName(value.get<std::string>(), out)) {
                    context.Fail("a known name or a number", value);
                }
                return;
            }
        }
        std::underlying_type_t<T> number{};
        FieldTraits<std::underlying_type_t<T>>::Decode(value, number, context);
        out = static_cast<T>(number);
    }
};

template <>
struct FieldTraits<std::string> : PlainCopy<std::string> {
    static void Decode(const nlohmann::json& value, std::string& out, DecodeContext& context) {
        if (!value.is_string()) {
            context.Fail("a string", value);
        }
        out = value.get<std::string>();
    }
};

// Fixed-size float vectors read from arrays of exactly N numbers.
void DecodeFloats(const nlohmann::json& value, float* out, std::size_t count,
                  DecodeContext& context);

template <>
struct FieldTraits<Vector2> : PlainCopy<Vector2> {
    static void Decode(const nlohmann::json& value, Vector2& out, DecodeContext& context) {
        DecodeFloats(value, &out.x, 2, context);
    }
};
template <>
struct FieldTraits<Vector3> : PlainCopy<Vector3> {
    static void Decode(const nlohmann::json& value, Vector3& out, DecodeContext& context) {
        DecodeFloats(value, &out.x, 3, context);
    }
};
template <>
struct FieldTraits<Vector4> : PlainCopy<Vector4> {
    static void Decode(const nlohmann::json& value, Vector4& out, DecodeContext& context) {
        DecodeFloats(value, &out.x, 4, context);
    }
};
// Rotations are written as Euler angles in degrees.
template <>
struct FieldTraits<Quaternion> : PlainCopy<Quaternion> {
    static void Decode(const nlohmann::json& value, Quaternion& out, DecodeContext& context);
};
// Colours as [r, g, b], [r, g, b, a] (0..1) or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldTraits<Color> : PlainCopy<Color> {
    static void Decode(const nlohmann::json& value, Color& out, DecodeContext& context);
};

template <class E>
struct FieldTraits<std::vector<E>> {
    static void Decode(const nlohmann::json& value, std::vector<E>& out, DecodeContext& context) {
        if (!value.is_array()) {
            context.Fail("an array", value);
        }
        // Sized once: deferred reference fix-ups keep pointers into the elements.
        out.assign(value.size(), E{});
        for (std::size_t i = 0; i < value.size(); ++i) {
            DecodePath path(context, i);
            FieldTraits<E>::Decode(value[i], out[i], context);
        }
    }
    static void Copy(const std::vector<E>& source, std::vector<E>& destination,
                     const CloneContext& context) {
        destination.assign(source.size(), E{});
        for (std::size_t i = 0; i < source.size(); ++i) {
            FieldTraits<E>::Copy(source[i], destination[i], context);
        }
    }
};

std::string ReferenceTypeName(const std::type_info& type);

template <class T>
struct FieldTraits<Ref<T>> {
    static void Decode(const nlohmann::json& value, Ref<T>& out, DecodeContext& context) {
        out.Reset();
        if (value.is_null()) {
            return;
        }
        context.ResolveLater(value, ExpectedTypeName(), [&out](Object* object) {
            T* converted = ConvertReference<T>(object);
            out = MakeRef(converted);
            return converted != nullptr;
        });
    }
    static void Copy(const Ref<T>& source, Ref<T>& destination, const CloneContext& context) {
        destination = MakeRef(ConvertReference<T>(context.Remap(source.GetObject())));
    }

private:
    // The name a content error gives for what the field wants.
    static std::string ExpectedTypeName() {
        if constexpr (requires { T::kTypeName; }) {
            return std::string(T::kTypeName);
        } else {
            return ReferenceTypeName(typeid(T));
        }
    }
};

template <>
struct FieldTraits<Callbacks> {
    static void Decode(const nlohmann::json& value, Callbacks& out, DecodeContext& context);
    static void Copy(const Callbacks& source, Callbacks& destination, const CloneContext& context);
};

// Plain structs with a static Reflect (records such as a level entry in a settings asset) are
// read field by field from a JSON object.
void DecodeRecord(const TypeInfo& type, void* record, const nlohmann::json& value,
                  DecodeContext& context);
void CopyRecordFields(const TypeInfo& type, const void* source, void* destination,
                      const CloneContext& context);

template <class T>
concept ReflectedRecord = !std::is_base_of_v<Object, T> && requires {
    &T::Reflect;
};

template <ReflectedRecord T>
struct FieldTraits<T> {
    static void Decode(const nlohmann::json& value, T& out, DecodeContext& context) {
        DecodeRecord(TypeInfoOf<T>(), &out, value, context);
    }
    static void Copy(const T& source, T& destination, const CloneContext& context) {
        destination = source;
        CopyRecordFields(TypeInfoOf<T>(), &source, &destination, context);
    }
};

}  // namespace engine
