// The JSON form of an InputScript, so scripted runs can live in content:
//   {"events": [{"frame": 3, "type": "tap", "x": 270, "y": 480}, ...]}
// Every event has "frame" (1 or more) and "type"; the other fields follow the type:
//   mouseDown, mouseUp: x, y, optional button (0..2, default 0)    mouseMove: x, y
//   tap: x, y    drag: x, y, toX, toY, frames (the builders of the same names)
//   touchDown, touchMove, touchUp, touchCancel, touchTap: finger, x, y
//   touchDrag: finger, x, y, toX, toY, frames
//   keyDown, keyUp, key: key (a KeyCode name such as "Space" or "F1")
// Reading throws std::runtime_error naming the event's index and what was expected; unknown
// fields are errors too, so a misspelt field is never silently left at a default. Writing gives
// the raw events (taps and drags come back as their downs, moves and ups).
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string_view>

#include "engine/input/InputScript.h"

namespace engine {

InputScript InputScriptFromJson(const nlohmann::json& document);
// Also throws std::runtime_error for text that is not JSON.
InputScript ParseInputScript(std::string_view text);
nlohmann::json InputScriptToJson(const InputScript& script);

}  // namespace engine
