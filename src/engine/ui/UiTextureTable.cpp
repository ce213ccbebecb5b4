/*
 * Keeps names and sizes in a vector and finds a name's id through a hash map. An id is the vector
 * index plus one, so 0 is never handed out and reads as unknown.
 */
#include "engine/ui/UiTextureTable.h"

namespace engine {

std::uint32_t UiTextureTable::Intern(std::string_view name) {
    std::string key(name);
    if (const auto found = ids_.find(key); found != ids_.end()) {
        return found->second;
    }
    entries_.push_back({key, Vector2{0.0f}});
    const auto id = static_cast<std::uint32_t>(entries_.size());
    ids_.emplace(std::move(key), id);
    return id;
}

const std::string& UiTextureTable::Name(std::uint32_t id) const {
    static const std::string kNone;
    return id >= 1 && id <= entries_.size() ? entries_[id - 1].name : kNone;
}

void UiTextureTable::SetSize(std::string_view name, Vector2 pixels) {
    // Intern adds a missing name first, so the index is valid.
    entries_[Intern(name) - 1].size = pixels;
}

Vector2 UiTextureTable::Size(std::uint32_t id) const {
    return id >= 1 && id <= entries_.size() ? entries_[id - 1].size : Vector2{0.0f};
}

}  // namespace engine
