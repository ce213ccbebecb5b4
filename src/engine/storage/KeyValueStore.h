// Typed save values by string key (whole numbers, floats, bools, strings, and any type with a
// ValueCodec), kept in the save database. The engine or a test owns the store; it borrows the
// Database, which must outlive it. Every write is committed at once, on its own.
#pragma once

#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/base/Service.h"
#include "engine/storage/Database.h"
#include "engine/storage/JsonValueCodec.h"
#include "engine/storage/ValueCodec.h"

namespace engine {

class KeyValueStore : public Service<KeyValueStore> {
public:
    static constexpr const char* kServiceName = "KeyValueStore";

    explicit KeyValueStore(Database& database) : database_(database) {}

    // Stores value under key, replacing whatever the key held. Returns false, after logging why,
    // when the value could not be written.
    template <Storable T>
    bool Save(std::string_view key, const T& value);
    bool Save(std::string_view key, std::string_view value) {
        return Save(key, std::string(value));
    }

    // The value under key, or defaultValue when the key is missing, holds another type (logged),
    // or cannot be read (logged).
    template <Storable T>
    T Load(std::string_view key, T defaultValue) const;
    std::string Load(std::string_view key, std::string_view defaultValue) const {
        return Load(key, std::string(defaultValue));
    }

    bool Exists(std::string_view key) const;
    // Removes the key if present. Returns false, after logging why, when that failed.
    bool Delete(std::string_view key);

private:
    struct Row {
        std::string typeName;
        StoredValue value;
    };

    bool Write(std::string_view key, std::string_view typeName, const StoredValue& value);
    std::optional<Row> Read(std::string_view key) const;

    Database& database_;
};

template <Storable T>
bool KeyValueStore::Save(std::string_view key, const T& value) {
    using Codec = ValueCodec<T>;
    StoredValue stored;
    try {
        stored = Codec::Encode(value);
    } catch (const std::exception& error) {
        Log::Error("KeyValueStore: cannot encode the {} value of key '{}': {}", Codec::kTypeName,
                   key, error.what());
        return false;
    }
    return Write(key, Codec::kTypeName, stored);
}

template <Storable T>
T KeyValueStore::Load(std::string_view key, T defaultValue) const {
    using Codec = ValueCodec<T>;
    std::optional<Row> row = Read(key);
    if (!row) {
        return defaultValue;
    }
    if (row->typeName != Codec::kTypeName) {
        Log::Error("KeyValueStore: key '{}' holds a {} value but was read as {}; using the default",
                   key, row->typeName, Codec::kTypeName);
        return defaultValue;
    }
    try {
        return Codec::Decode(row->value);
    } catch (const std::exception& error) {
        Log::Error("KeyValueStore: key '{}' holds an unreadable {} value ({}); using the default",
                   key, Codec::kTypeName, error.what());
        return defaultValue;
    }
}

}  // namespace engine
