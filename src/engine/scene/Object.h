// Base of everything a Ref<T> can point at (game objects, transforms, components, assets). Each
// object holds a slot in the process-wide handle table for its whole life; the slot's generation
// changes when the object dies, so every handle to it reads null from then on.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/scene/HandleTable.h"

namespace engine {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectHandle Handle() const { return handle_; }

    // The live object a handle names, or null once that object has been destroyed.
    static Object* Resolve(ObjectHandle handle) { return HandleTable::Instance().Resolve(handle); }

private:
    ObjectHandle handle_;
};

}  // namespace engine

template <>
struct std::hash<engine::ObjectHandle> {
    std::size_t operator()(engine::ObjectHandle h) const noexcept {
        return std::hash<std::uint64_t>()((static_cast<std::uint64_t>(h.generation) << 32) |
                                          h.index);
    }
};
