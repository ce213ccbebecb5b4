// Lets the key-value store keep any class type that nlohmann::json converts both ways (through
// to_json/from_json, or the standard containers), as JSON text. A type with a codec of its own
// keeps that one: explicit specialisations of ValueCodec win over this one.
#pragma once

#include <nlohmann/json.hpp>
#include <string_view>
#include <type_traits>

#include "engine/storage/ValueCodec.h"

namespace engine {

template <class T>
concept JsonConvertible = std::is_class_v<T> &&
    requires(const T& value, const nlohmann::json& json) {
    nlohmann::json(value);
    json.get<T>();
};

// Every JSON value shares one type name: reading it as the wrong type fails in from_json and
// yields the default, like any other value that cannot be decoded.
template <class T>
struct JsonValueCodec {
    static constexpr std::string_view kTypeName = "json";
    static StoredValue Encode(const T& value) { return nlohmann::json(value).dump(); }
    static T Decode(const StoredValue& stored) {
        return nlohmann::json::parse(StoredText(stored)).template get<T>();
    }
};

template <JsonConvertible T>
struct ValueCodec<T> : JsonValueCodec<T> {};

}  // namespace engine
