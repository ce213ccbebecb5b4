/*
 * Formats the full error text and keeps its parts for separate access.
 */
#include "engine/serialization/nrbf/DecodeError.h"

#include <fmt/format.h>

namespace engine::nrbf {

// The base is initialized first, so the text is formatted before the strings are moved.
DecodeError::DecodeError(std::size_t offset, std::string recordKind, std::string problem)
    : std::runtime_error(fmt::format("object stream: {} record, at byte offset {}: {}", recordKind,
                                     offset, problem)),
      offset_(offset),
      recordKind_(std::move(recordKind)),
      problem_(std::move(problem)) {}

}  // namespace engine::nrbf
