// Whole-file reads and writes for the rock tool's inputs and outputs, with errors that name the
// file and what went wrong.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

namespace rocktool {

// The bytes of the file; std::runtime_error naming it when it is missing, a folder or unreadable.
std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& file);

// Writes next to the file first and then renames over it, so that a failed write (a full disk,
// a missing folder) leaves whatever was there before untouched and never a half-written file.
// Throws std::runtime_error naming the file.
void WriteFileAtomically(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);
void WriteFileAtomically(const std::filesystem::path& file, std::string_view text);

}  // namespace rocktool
