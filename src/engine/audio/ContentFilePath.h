// Turns a file path that content wrote ("sounds/pop.wav") into a path inside the content folder.
// Content is data that designers and modders edit, so a path that leaves the folder (absolute,
// "..", a symbolic link pointing outside) is refused rather than followed.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string_view>

namespace engine {

class ContentPathError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws ContentPathError, naming the path and why it was refused.
std::filesystem::path ResolveContentFile(const std::filesystem::path& root,
                                         std::string_view relative);

}  // namespace engine
