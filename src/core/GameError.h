// The error raised when a lookup that must succeed fails or a precondition is broken; its message
// is the fixed English text the game's code gives. Failures of game logic are logged instead.
#pragma once

#include <stdexcept>
#include <string>

namespace Velk {

class GameError : public std::runtime_error {
public:
    explicit GameError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace Velk
