// The error thrown by the save database's low-level operations. It keeps SQLite's result code so
// that callers can tell a damaged file apart from a locked or unreadable one.
#pragma once

#include <stdexcept>
#include <string>

namespace engine {

class StorageError : public std::runtime_error {
public:
    StorageError(int code, const std::string& message) : std::runtime_error(message), code_(code) {}

    // SQLite's extended result code.
    int Code() const { return code_; }
    // True when the bytes of the file are not a usable database (not a database, or corrupt), as
    // opposed to the file being locked, unreadable or on a full disk.
    bool IsDamagedFile() const;

private:
    int code_;
};

}  // namespace engine
