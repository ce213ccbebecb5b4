// Decides which platform events the open developer console keeps from the game: pointer events
// while the console wants the pointer, keyboard and text events while it wants the keyboard. A
// release (or a finger's motion) goes wherever its press went, so the game never sees a press
// without its release or a release without its press. Owned by the DevConsole.
#pragma once

#include <cstdint>
#include <set>

union SDL_Event;

namespace engine {

class ConsoleEventGate {
public:
    // True when the console keeps the event from the game.
    bool Consumes(const SDL_Event& event, bool wantsPointer, bool wantsKeyboard);

private:
    // Keeps the press's answer for its release: true when the press was consumed.
    static bool Press(std::set<std::int64_t>& held, std::int64_t which, bool consumed);
    static bool Release(std::set<std::int64_t>& held, std::int64_t which);

    std::set<std::int64_t> mouseButtons_;
    std::set<std::int64_t> keys_;
    std::set<std::int64_t> fingers_;
};

}  // namespace engine
