/*
 * Formats values into text lines and passes them to the engine log in builds without NDEBUG.
 */
#include "core/SmartScript.h"

#include "engine/base/Log.h"

namespace Velk::Core {
namespace {

// The parameter goes unused under NDEBUG, though callers still format their text.
void Write([[maybe_unused]] const std::string& line) {
#ifndef NDEBUG
    engine::Log::Info(line);
#endif
}

}  // namespace

void SmartScript::Log(const std::string& text) const { Write(text); }
void SmartScript::Log(int value) const { Write(std::to_string(value)); }
// Formatting with fmt keeps floats short: 0.5 prints as 0.5, where std::to_string gives 0.500000.
void SmartScript::Log(float value) const { Write(fmt::format("{}", value)); }
void SmartScript::Log(const std::string& text, int value) const {
    Write(fmt::format("{}: {}", text, value));
}
void SmartScript::Log(const std::string& text, float value) const {
    Write(fmt::format("{}: {}", text, value));
}

}  // namespace Velk::Core
