// A fresh directory under the system's temporary folder, removed with everything in it when the
// object dies.
#pragma once

#include <filesystem>

namespace engine::testing {

class TempDirectory {
public:
    TempDirectory();
    ~TempDirectory();
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Writes `text` to a file below the directory (creating folders) and returns its path.
    std::filesystem::path Write(const std::filesystem::path& relative, std::string_view text) const;

private:
    std::filesystem::path path_;
};

}  // namespace engine::testing
