// Names of the sprite textures the UI shows, as small ids for the draw list, and their sizes in
// pixels when the renderer has told them (for images that keep their aspect).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class UiTextureTable {
public:
    // The same id for the same name every time; ids start at 1.
    std::uint32_t Intern(std::string_view name);
    // Empty for an unknown id.
    const std::string& Name(std::uint32_t id) const;
    void SetSize(std::string_view name, Vector2 pixels);
    // Zero while unknown.
    Vector2 Size(std::uint32_t id) const;
    std::size_t count() const { return entries_.size(); }

private:
    struct Entry {
        std::string name;
        Vector2 size{0.0f};
    };
    std::vector<Entry> entries_;
    std::unordered_map<std::string, std::uint32_t> ids_;
};

}  // namespace engine
