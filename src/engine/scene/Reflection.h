// Field and operation reflection. Each reflected class lists, once, the fields the level designer
// sets (name as content spells it, member pointer, default) and the operations designer-wired
// callbacks may call:
//
//     class Spinner : public engine::Component {
//         DELVE_TYPE(Spinner)
//     public:
//         float speed = 90.0f;
//         void Reverse();
//         static void Reflect(engine::TypeBuilder<Spinner>& type) {
//             type.Field("speed", &Spinner::speed, 90.0f).Operation("Reverse", &Spinner::Reverse);
//         }
//     };
//
// TypeInfoOf<T>() describes T; the TypeRegistry service maps content's class names to them.
// Descriptions are built once per type and live for the whole process.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/Service.h"
#include "engine/scene/Callbacks.h"
#include "engine/scene/FieldTraits.h"
#include "engine/scene/GameObject.h"

#define DELVE_TYPE(ClassName)                            \
public:                                                  \
    static constexpr const char* kTypeName = #ClassName; \
                                                         \
private:

namespace engine {

class FieldInfo {
public:
    explicit FieldInfo(std::string name) : name_(std::move(name)) {}
    virtual ~FieldInfo() = default;
    const std::string& name() const { return name_; }
    virtual void Decode(void* owner, const nlohmann::json& value, DecodeContext& context) const = 0;
    virtual void Copy(const void* source, void* destination, const CloneContext& context) const = 0;
    virtual void ApplyDefault(void* owner) const = 0;

private:
    std::string name_;
};

class TypeInfo {
public:
    const std::string& name() const { return name_; }
    const TypeInfo* base() const { return base_; }
    bool isComponent() const { return isComponent_; }
    bool CanCreate() const { return static_cast<bool>(create_); }
    // A new instance with every reflected default applied; only for concrete Object types.
    std::unique_ptr<Object> Create() const;
    // The object seen as this type (null when it is not one).
    void* Cast(Object& object) const { return cast_(object); }
    bool IsInstance(const Object& object) const { return cast_(const_cast<Object&>(object)); }
    bool IsSameOrDerivedFrom(const TypeInfo& other) const;

    // Field lookup through the base chain; `owner` is adjusted to the class that declares it.
    const FieldInfo* FindField(std::string_view name, void*& owner) const;
    const OperationInfo* FindOperation(std::string_view name) const;
    // Base class fields first, then this class's, each with its adjusted owner pointer.
    void ForEachField(void* owner, const std::function<void(const FieldInfo&, void*)>& visit) const;
    void ForEachField(const void* owner,
                      const std::function<void(const FieldInfo&, const void*)>& visit) const;
    // The same over two objects of this type at once, as a copy walks them.
    void ForEachFieldPair(
        const void* source, void* destination,
        const std::function<void(const FieldInfo&, const void*, void*)>& visit) const;
    std::vector<std::string> FieldNames() const;

private:
    template <class T>
    friend class TypeBuilder;

    std::string name_;
    const TypeInfo* base_ = nullptr;
    void* (*toBase_)(void*) = nullptr;
    const void* (*toBaseConst_)(const void*) = nullptr;
    std::function<std::unique_ptr<Object>()> create_;
    std::function<void*(Object&)> cast_ = [](Object&) -> void* { return nullptr; };
    bool isComponent_ = false;
    std::vector<std::unique_ptr<FieldInfo>> fields_;
    std::vector<OperationInfo> operations_;
};

template <class T>
const TypeInfo& TypeInfoOf();

namespace detail {

template <class T>
std::string TypeNameOf() {
    if constexpr (requires { T::kTypeName; }) {
        return T::kTypeName;
    } else {
        return ReferenceTypeName(typeid(T));  // readable in designers' error messages
    }
}

template <class Owner, class Member, class Default>
class MemberField final : public FieldInfo {
public:
    MemberField(std::string name, Member Owner::*member, std::optional<Default> fallback)
        : FieldInfo(std::move(name)), member_(member), default_(std::move(fallback)) {}

    void Decode(void* owner, const nlohmann::json& value, DecodeContext& context) const override {
        FieldTraits<Member>::Decode(value, static_cast<Owner*>(owner)->*member_, context);
    }
    void Copy(const void* source, void* destination, const CloneContext& context) const override {
        FieldTraits<Member>::Copy(static_cast<const Owner*>(source)->*member_,
                                  static_cast<Owner*>(destination)->*member_, context);
    }
    void ApplyDefault(void* owner) const override {
        if (default_) {
            static_cast<Owner*>(owner)->*member_ = static_cast<Member>(*default_);
        }
    }

private:
    Member Owner::*member_;
    std::optional<Default> default_;
};

template <class Arg>
using Plain = std::remove_cvref_t<Arg>;

template <class T, class Arg>
OperationInfo MakeOperation(std::string name, void (T::*method)(Arg)) {
    using A = Plain<Arg>;
    OperationInfo info;
    info.name = std::move(name);
    if constexpr (std::is_same_v<A, int>) {
        info.argument = CallbackArgumentKind::Int;
    } else if constexpr (std::is_same_v<A, float>) {
        info.argument = CallbackArgumentKind::Float;
    } else if constexpr (std::is_same_v<A, bool>) {
        info.argument = CallbackArgumentKind::Bool;
    } else if constexpr (std::is_same_v<A, std::string>) {
        info.argument = CallbackArgumentKind::String;
    } else if constexpr (IsRef<A>::value) {
        using Target = typename IsRef<A>::Target;
        info.argument = CallbackArgumentKind::Object;
        info.objectArgumentType = TypeNameOf<Target>();
        info.acceptsObject = [](Object* o) { return ConvertReference<Target>(o) != nullptr; };
    } else {
        static_assert(sizeof(A) == 0,
                      "operations take no argument or one int, float, bool, string or Ref<T>");
    }
    info.invoke = [method](Object& target, const CallbackArgument& argument) {
        T& self = dynamic_cast<T&>(target);
        if constexpr (IsRef<A>::value) {
            using Target = typename IsRef<A>::Target;
            Object* object = std::get<Ref<Object>>(argument).Get();
            (self.*method)(A(MakeRef(ConvertReference<Target>(object))));
        } else {
            (self.*method)(std::get<A>(argument));
        }
    };
    return info;
}

template <class T>
OperationInfo MakeOperation(std::string name, void (T::*method)()) {
    OperationInfo info;
    info.name = std::move(name);
    info.argument = CallbackArgumentKind::None;
    info.invoke = [method](Object& target, const CallbackArgument&) {
        (dynamic_cast<T&>(target).*method)();
    };
    return info;
}

}  // namespace detail

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {
        info_.name_ = detail::TypeNameOf<T>();
        info_.isComponent_ = std::is_base_of_v<Component, T>;
        if constexpr (std::is_base_of_v<Object, T>) {
            info_.cast_ = [](Object& o) -> void* { return dynamic_cast<T*>(&o); };
            if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
                info_.create_ = [] { return std::unique_ptr<Object>(std::make_unique<T>()); };
            }
        }
    }

    template <class B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>);
        info_.base_ = &TypeInfoOf<B>();
        info_.toBase_ = [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); };
        info_.toBaseConst_ = [](const void* p) -> const void* {
            return static_cast<const B*>(static_cast<const T*>(p));
        };
        return *this;
    }

    template <class M>
    TypeBuilder& Field(std::string name, M T::*member) {
        info_.fields_.push_back(
            std::make_unique<detail::MemberField<T, M, M>>(std::move(name), member, std::nullopt));
        return *this;
    }

    template <class M, class D>
    TypeBuilder& Field(std::string name, M T::*member, D fallback) {
        info_.fields_.push_back(std::make_unique<detail::MemberField<T, M, D>>(
            std::move(name), member, std::optional<D>(std::move(fallback))));
        return *this;
    }

    template <class Method>
    TypeBuilder& Operation(std::string name, Method method) {
        info_.operations_.push_back(detail::MakeOperation<T>(std::move(name), method));
        return *this;
    }

private:
    TypeInfo& info_;
};

namespace detail {

template <class T>
TypeInfo* BuildTypeInfo() {
    auto* info = new TypeInfo();  // one per type for the life of the process
    TypeBuilder<T> builder(*info);
    if constexpr (requires(TypeBuilder<T> & b) { T::Reflect(b); }) {
        T::Reflect(builder);
    }
    return info;
}

}  // namespace detail

template <class T>
const TypeInfo& TypeInfoOf() {
    static const TypeInfo* info = detail::BuildTypeInfo<T>();
    return *info;
}

// Maps the class names content uses to type descriptions. The application registers every
// component, asset and record type of each library at start.
class TypeRegistry : public Service<TypeRegistry> {
public:
    static constexpr const char* kServiceName = "TypeRegistry";

    template <class T>
    void Register() {
        Add(TypeInfoOf<T>());
    }
    void Add(const TypeInfo& type);
    const TypeInfo* Find(std::string_view name) const;

private:
    std::unordered_map<std::string, const TypeInfo*> byName_;
};

template <class T>
T& GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent takes a Component type");
    const TypeInfo& type = TypeInfoOf<T>();
    std::unique_ptr<Object> created = type.Create();
    auto* component = static_cast<T*>(static_cast<Component*>(created.release()));
    return static_cast<T&>(Attach(std::unique_ptr<Component>(component), type));
}

}  // namespace engine
