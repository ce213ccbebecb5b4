// The declared shape of a class as a stream records it once and its instances reuse.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/serialization/nrbf/Grammar.h"

namespace engine::nrbf {

// The declared type of a member or of an array's elements.
struct TypeInfo {
    BinaryType kind = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Null;  // for Primitive and PrimitiveArray
    std::string className;                          // for SystemClass and Class
    std::int32_t libraryId = 0;                     // for Class
};

struct MemberInfo {
    std::string name;
    TypeInfo type;
};

// A class's name and members, shared by every instance that reuses it.
struct ClassLayout {
    std::string name;
    std::string library;  // empty for the platform's own classes
    bool hasMemberTypes = false;
    std::vector<MemberInfo> members;

    // The index of the member called `name`, or nothing.
    std::optional<std::size_t> IndexOf(std::string_view name) const;
};

}  // namespace engine::nrbf
