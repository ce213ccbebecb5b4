/*
 * Looks up a member's index by exact name, front to back, so the first of equal names wins.
 */
#include "engine/serialization/nrbf/ClassLayout.h"

namespace engine::nrbf {

std::optional<std::size_t> ClassLayout::IndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (members[i].name == name) {
            return i;
        }
    }
    return std::nullopt;
}

}  // namespace engine::nrbf
