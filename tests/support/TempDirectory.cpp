/*
 * Makes a uniquely named directory for one object's lifetime, writes files below it on request and
 * deletes the whole tree at the end.
 */
#include "support/TempDirectory.h"

#include <unistd.h>

#include <fstream>
#include <random>
#include <stdexcept>
#include <string>

namespace engine::testing {

TempDirectory::TempDirectory() {
    std::random_device entropy;
    const auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        path_ = base / ("delve-test-" + std::to_string(getpid()) + "-" + std::to_string(entropy()));
        // Returns false when the name is already taken, so another random name is tried and an
        // existing directory is not adopted.
        if (std::filesystem::create_directory(path_)) {
            return;
        }
    }
    throw std::runtime_error("could not create a temporary directory");
}

TempDirectory::~TempDirectory() {
    // The overload with an error code reports a failed removal without throwing from the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TempDirectory::Write(const std::filesystem::path& relative,
                                           std::string_view text) const {
    const std::filesystem::path file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream stream(file, std::ios::binary);
    stream.write(text.data(), static_cast<std::streamsize>(text.size()));
    return file;
}

}  // namespace engine::testing
