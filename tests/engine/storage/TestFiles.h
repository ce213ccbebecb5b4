// File helpers for the storage tests: a fresh temporary folder per test, removed with its content
// when the test ends, and whole-file reads and writes.
#pragma once

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace engine::storagetest {

// Owns one folder on disk from construction to destruction. Copying is disabled because two owners
// would each remove the same folder. Databases inside should be closed before this object goes, so
// declare it ahead of them.
class TempDirectory {
public:
    TempDirectory() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "delve-storage-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so the string must be writable and holds
        // the real name afterwards. If it fails, the constructor throws and the destructor does
        // not run, so nothing is removed.
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot create a temporary folder from " + pattern);
        }
        path_ = pattern;
    }
    ~TempDirectory() {
        std::error_code ignored;
        // The overload with an error code reports failure without a filesystem exception, which
        // would end the program if it left a destructor.
        std::filesystem::remove_all(path_, ignored);
    }
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // Only builds the path and creates nothing. An absolute name would replace the folder instead
    // of being appended to it.
    std::filesystem::path File(std::string_view name) const { return path_ / name; }

    // Names of the entries in the folder that start with prefix, sorted.
    std::vector<std::string> EntriesStartingWith(std::string_view prefix) const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with(prefix)) {
                names.push_back(name);
            }
        }
        // Directory iteration has no specified order, so sorting makes results comparable between
        // runs.
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path path_;
};

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path.string());
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces earlier content. Empty bytes are valid and leave a file of length zero.
inline void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // One check covers both steps, since writing to a stream that failed to open leaves it in a
    // failed state.
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

}  // namespace engine::storagetest
