// Translation of SDL's events into the engine's raw input events (screen pixels, origin at the
// bottom-left). Events the game does not read translate to nothing.
#pragma once

#include <SDL.h>

#include <optional>

#include "engine/input/RawInputEvent.h"

namespace engine {

std::optional<KeyCode> TranslateKey(SDL_Keycode key);
// `width`/`height`: the window's drawable size in pixels, for flipping y and scaling touches.
std::optional<RawInputEvent> TranslateEvent(const SDL_Event& event, int width, int height);

}  // namespace engine
