// Ref<T>: a non-owning handle to an object (or to an interface of one) that reads as null once the
// object is destroyed, so nothing ever calls into a dead object. Zero-initialised it is null.
#pragma once

#include <concepts>
#include <stdexcept>
#include <type_traits>

#include "engine/scene/Object.h"

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    // From a live object; T may be an interface that the object implements.
    template <class U>
    requires std::convertible_to<U*, T*> && std::derived_from<U, Object> Ref(U* object)
        : handle_(object ? object->Handle() : ObjectHandle{}), pointer_(object) {}
    template <class U>
    requires std::convertible_to<U*, T*> && std::derived_from<U, Object> Ref(U& object)
        : Ref(&object) {}
    template <class U>
    requires std::convertible_to<U*, T*> Ref(const Ref<U>& other)
        : handle_(other.Handle()), pointer_(other.Get()) {}

    // Builds a handle from an object and a pointer to one of its parts or interfaces.
    static Ref FromParts(const Object* owner, T* pointer) {
        Ref ref;
        if (owner != nullptr && pointer != nullptr) {
            ref.handle_ = owner->Handle();
            ref.pointer_ = pointer;
        }
        return ref;
    }

    T* Get() const { return Object::Resolve(handle_) != nullptr ? pointer_ : nullptr; }
    bool IsValid() const { return Object::Resolve(handle_) != nullptr; }
    explicit operator bool() const { return IsValid(); }

    // Dereferencing a dead handle is a programming error, reported rather than crashing.
    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }

    // The object this handle names, as the object table sees it (null when dead).
    Object* GetObject() const { return Object::Resolve(handle_); }
    ObjectHandle Handle() const { return handle_; }
    void Reset() { *this = Ref(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return !a.IsValid(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    T& Checked() const {
        T* target = Get();
        if (target == nullptr) {
            throw std::logic_error("a destroyed or unset object was used through a Ref");
        }
        return *target;
    }

    ObjectHandle handle_{};
    T* pointer_ = nullptr;
};

}  // namespace engine

template <class T>
struct std::hash<engine::Ref<T>> {
    std::size_t operator()(const engine::Ref<T>& ref) const noexcept {
        return std::hash<engine::ObjectHandle>()(ref.IsValid() ? ref.Handle()
                                                               : engine::ObjectHandle{});
    }
};
