/*
 * Moves whole files between disk and memory and turns each failure it detects into an exception
 * naming the file. Writing fills a temporary neighbour, closes it, and only then renames it over
 * the target, so the order of those steps is what protects the old content.
 */
#include "FileIo.h"

#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace rocktool {

std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& file) {
    std::error_code error;
    // On Linux a folder can be opened as a stream and fails only on reading, hence the early test.
    // A missing file gives false here and is reported by the open below.
    if (std::filesystem::is_directory(file, error)) {
        throw std::runtime_error(fmt::format("cannot read {}: it is a folder", file.string()));
    }
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        throw std::runtime_error(
            fmt::format("cannot read {}: {}", file.string(), std::strerror(errno)));
    }
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(stream),
                                    std::istreambuf_iterator<char>()};
    if (stream.bad()) {
        throw std::runtime_error(fmt::format("cannot read {}: read error", file.string()));
    }
    return bytes;
}

void WriteFileAtomically(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
    // The process id keeps two tools writing the same file from sharing one temporary file.
    std::filesystem::path partial = file;
    // For rock.obj and process 412 this gives rock.obj.partial-412. Staying in the same folder
    // keeps the rename within one file system.
    partial += fmt::format(".partial-{}", ::getpid());
    {
        std::ofstream stream(partial, std::ios::binary | std::ios::trunc);
        if (!stream) {
            throw std::runtime_error(
                fmt::format("cannot write {}: {}", file.string(), std::strerror(errno)));
        }
        stream.write(reinterpret_cast<const char*>(bytes.data()),
                     static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the last buffered bytes, so a full disk may show only now. The check
        // must follow the close and precede the rename.
        stream.close();
        if (!stream) {
            std::error_code ignored;
            // The error code overload does not throw, so a failed cleanup cannot hide the write
            // error.
            std::filesystem::remove(partial, ignored);
            throw std::runtime_error(fmt::format("cannot write {}: write error", file.string()));
        }
    }
    std::error_code error;
    std::filesystem::rename(partial, file, error);
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(partial, ignored);
        throw std::runtime_error(
            fmt::format("cannot write {}: {}", file.string(), error.message()));
    }
}

void WriteFileAtomically(const std::filesystem::path& file, std::string_view text) {
    WriteFileAtomically(file,
                        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace rocktool
