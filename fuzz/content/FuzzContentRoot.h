// A content folder in a fresh temporary directory holding what fuzzed scenes may refer to: a
// template, a template that contains itself, a settings asset and a layer list. Removed when the
// object dies.
#pragma once

#include <filesystem>

namespace engine::fuzzing {

class FuzzContentRoot {
public:
    FuzzContentRoot();
    ~FuzzContentRoot();
    FuzzContentRoot(const FuzzContentRoot&) = delete;
    FuzzContentRoot& operator=(const FuzzContentRoot&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace engine::fuzzing
