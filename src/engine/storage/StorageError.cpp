/*
 * Masks off the extended bits to classify an error: 267 & 0xff gives 11, SQLITE_CORRUPT.
 */
#include "engine/storage/StorageError.h"

#include <sqlite3.h>

namespace engine {

bool StorageError::IsDamagedFile() const {
    const int primary = code_ & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

}  // namespace engine
