// Short spellings of raw events for the input tests, a one-frame driver, test names from case
// descriptions, and readable printing of the input types in failure messages.
#pragma once

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/PointerEvent.h"
#include "engine/input/RawInputEvent.h"
#include "engine/input/Touch.h"

namespace glm {

// GoogleTest finds PrintTo by argument-dependent lookup, so this overload has to sit in glm beside
// the vector type.
inline void PrintTo(const vec2& v, std::ostream* out) {
    *out << "(" << v.x << ", " << v.y << ")";
}

}  // namespace glm

namespace engine {

// The enum value indexes the table directly, so the names must keep the order of the enumerators
// and a new phase needs a name here.
inline void PrintTo(TouchPhase phase, std::ostream* out) {
    constexpr const char* kNames[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
    *out << kNames[static_cast<int>(phase)];
}

inline void PrintTo(const Touch& touch, std::ostream* out) {
    *out << "finger " << touch.fingerId << " ";
    PrintTo(touch.phase, out);
    *out << " at ";
    PrintTo(touch.position, out);
    *out << " moved ";
    PrintTo(touch.deltaPosition, out);
}

// Relies on the same indexing as the touch phases: Enter must be value 0 and EndDrag value 8.
inline void PrintTo(PointerEventKind kind, std::ostream* out) {
    constexpr const char* kNames[] = {"Enter", "Exit",      "Move", "Down",   "Up",
                                      "Click", "BeginDrag", "Drag", "EndDrag"};
    *out << kNames[static_cast<int>(kind)];
}

// The suffix appears only for canceled events, so two events that differ in nothing but that flag
// still print differently.
inline void PrintTo(const PointerEvent& event, std::ostream* out) {
    *out << "pointer " << event.pointerId << " ";
    PrintTo(event.kind, out);
    *out << " at ";
    PrintTo(event.position, out);
    *out << " moved ";
    PrintTo(event.delta, out);
    *out << (event.canceled ? " canceled" : "");
}

namespace input_test {

// A press carries a position as well, and Input moves the pointer there, so a MouseDown away from
// the last position also counts as movement.
inline RawInputEvent MouseDown(float x, float y, int button = 0) {
    return MouseButtonEvent{button, ButtonAction::Down, {x, y}};
}
inline RawInputEvent MouseUp(float x, float y, int button = 0) {
    return MouseButtonEvent{button, ButtonAction::Up, {x, y}};
}
inline RawInputEvent MouseMove(float x, float y) {
    return MouseMoveEvent{{x, y}};
}
inline RawInputEvent FingerDown(int finger, float x, float y) {
    return TouchEvent{finger, TouchAction::Down, {x, y}};
}
inline RawInputEvent FingerMove(int finger, float x, float y) {
    return TouchEvent{finger, TouchAction::Move, {x, y}};
}
inline RawInputEvent FingerUp(int finger, float x, float y) {
    return TouchEvent{finger, TouchAction::Up, {x, y}};
}
// Ends the touch as FingerUp does, but the pointer events that result are marked canceled.
inline RawInputEvent FingerCancel(int finger, float x, float y) {
    return TouchEvent{finger, TouchAction::Cancel, {x, y}};
}
inline RawInputEvent KeyDown(KeyCode key) {
    return KeyEvent{key, ButtonAction::Down};
}
inline RawInputEvent KeyUp(KeyCode key) {
    return KeyEvent{key, ButtonAction::Up};
}

// A case's description as a test name.
inline std::string TestName(std::string description) {
    // GoogleTest accepts only letters, digits and underscores in these names, so "press, hold"
    // becomes "press__hold". Descriptions in one suite must still differ after this replacement.
    for (char& c : description) {
        // The cast is needed because std::isalnum is undefined for negative char values.
        c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    return description;
}

// Queues the events that arrived since the last frame, then starts the frame.
inline void RunFrame(Input& input, const std::vector<RawInputEvent>& events) {
    // Queue order is the order of arrival, which many cases depend on. An empty list still starts
    // a frame, and that is how tests let one-frame flags expire.
    for (const RawInputEvent& event : events) {
        input.QueueEvent(event);
    }
    input.BeginFrame();
}

}  // namespace input_test
}  // namespace engine
