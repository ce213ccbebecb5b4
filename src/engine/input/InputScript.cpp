/*
 * Builds a list of raw input events sorted by frame and hands out one frame's worth at a time.
 * Every builder ends in Add, which checks the frame and the event and inserts in order; Feed
 * relies on that order to find a frame by binary search. Taps, key strokes and drags expand at
 * once into single events spread over consecutive frames, and check their whole frame range before
 * adding the first one.
 */
#include "engine/input/InputScript.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/input/Input.h"

namespace engine {
namespace {

void CheckFrame(std::int64_t frame) {
    if (frame < 1 || frame > InputScript::kMaxFrame) {
        throw std::invalid_argument(
            fmt::format("scripted frame {} is outside 1..{}", frame, InputScript::kMaxFrame));
    }
}

// For the two-frame builders: nothing is added unless both frames are fine.
void CheckFrameAndNext(std::int64_t frame) {
    // The first check bounds the frame, so the addition cannot overflow. Frame kMaxFrame passes
    // the first check and fails the second.
    CheckFrame(frame);
    CheckFrame(frame + 1);
}

// Mouse moves match no branch and pass as they are; positions are not checked for any event.
void CheckEvent(const RawInputEvent& event) {
    if (const auto* mouse = std::get_if<MouseButtonEvent>(&event)) {
        if (mouse->button < 0 || mouse->button >= Input::kMouseButtonCount) {
            throw std::invalid_argument(
                fmt::format("scripted mouse button {} is outside 0..2", mouse->button));
        }
    } else if (const auto* touch = std::get_if<TouchEvent>(&event)) {
        if (touch->fingerId < 0) {
            throw std::invalid_argument(
                fmt::format("scripted finger {} is negative", touch->fingerId));
        }
    } else if (const auto* key = std::get_if<KeyEvent>(&event)) {
        if (!IsValidKey(key->key)) {
            throw std::invalid_argument(
                fmt::format("scripted key code {} is not a key", static_cast<int>(key->key)));
        }
    }
}

// Tells the callback of AddGesture which event to make, so mouse and finger drags share the same
// timing and interpolation.
enum class GestureStep { Down, Move, Up };

// A press at `from`, `frames` even steps ending on `to` in the frames after it, and the release
// in the frame after those; `at` makes the event of each step.
template <class MakeEvent>
InputScript& AddGesture(InputScript& script, std::int64_t startFrame, Vector2 from, Vector2 to,
                        int frames, MakeEvent at) {
    if (frames < 1 || frames > InputScript::kMaxDragFrames) {
        throw std::invalid_argument(fmt::format("scripted drag over {} frames; a drag takes 1..{}",
                                                frames, InputScript::kMaxDragFrames));
    }
    // Both ends are checked (and Add checks the event) before anything is added, so a failed drag
    // leaves the script as it was.
    CheckFrame(startFrame);
    // This is the frame of the release. Starting at 10 with 4 frames, the press is at 10, the
    // moves are at 11 to 14 and the release is at 15.
    CheckFrame(startFrame + frames + 1);
    // A bad finger throws here, before anything is stored; the later steps carry the same finger,
    // so they cannot fail on it.
    script.Add(startFrame, at(GestureStep::Down, from));
    for (int step = 1; step <= frames; ++step) {
        // Moving x from 0 to 100 over 4 frames, t is 0.25, 0.5, 0.75 and 1, giving x 25, 50, 75
        // and 100. Step 0 is left out because the press already stands at the start.
        const float t = static_cast<float>(step) / static_cast<float>(frames);
        // Weighted this way the last step lands exactly on `to`.
        script.Add(startFrame + step, at(GestureStep::Move, from * (1.0f - t) + to * t));
    }
    return script.Add(startFrame + frames + 1, at(GestureStep::Up, to));
}

}  // namespace

InputScript& InputScript::Add(std::int64_t frame, const RawInputEvent& event) {
    CheckFrame(frame);
    CheckEvent(event);
    // upper_bound finds the place after all events of the same frame, which keeps the order of
    // adding. With frames 1, 3, 3, 5, a new event for 3 goes in just before the 5. Calls may
    // therefore come in any frame order.
    const auto after = std::ranges::upper_bound(events_, frame, {}, &ScriptedEvent::frame);
    events_.insert(after, ScriptedEvent{frame, event});
    return *this;
}

InputScript& InputScript::PressMouse(std::int64_t frame, Vector2 position, int button) {
    return Add(frame, MouseButtonEvent{button, ButtonAction::Down, position});
}

InputScript& InputScript::ReleaseMouse(std::int64_t frame, Vector2 position, int button) {
    return Add(frame, MouseButtonEvent{button, ButtonAction::Up, position});
}

InputScript& InputScript::MoveMouse(std::int64_t frame, Vector2 position) {
    return Add(frame, MouseMoveEvent{position});
}

InputScript& InputScript::Tap(std::int64_t frame, Vector2 position) {
    // Without this check a tap at kMaxFrame would add its press and then throw on the release,
    // leaving a button held in the script.
    CheckFrameAndNext(frame);
    return PressMouse(frame, position).ReleaseMouse(frame + 1, position);
}

InputScript& InputScript::Drag(std::int64_t startFrame, Vector2 from, Vector2 to, int frames) {
    return AddGesture(*this, startFrame, from, to, frames,
                      [](GestureStep step, Vector2 position) -> RawInputEvent {
                          // A mouse move carries no button, so the steps in between use another
                          // event type than the two ends.
                          if (step == GestureStep::Move) {
                              return MouseMoveEvent{position};
                          }
                          const ButtonAction action =
                              step == GestureStep::Down ? ButtonAction::Down : ButtonAction::Up;
                          return MouseButtonEvent{0, action, position};
                      });
}

InputScript& InputScript::TouchDown(std::int64_t frame, int finger, Vector2 position) {
    return Add(frame, TouchEvent{finger, TouchAction::Down, position});
}

InputScript& InputScript::TouchMove(std::int64_t frame, int finger, Vector2 position) {
    return Add(frame, TouchEvent{finger, TouchAction::Move, position});
}

InputScript& InputScript::TouchUp(std::int64_t frame, int finger, Vector2 position) {
    return Add(frame, TouchEvent{finger, TouchAction::Up, position});
}

InputScript& InputScript::TouchCancel(std::int64_t frame, int finger, Vector2 position) {
    return Add(frame, TouchEvent{finger, TouchAction::Cancel, position});
}

InputScript& InputScript::TouchTap(std::int64_t frame, int finger, Vector2 position) {
    CheckFrameAndNext(frame);
    return TouchDown(frame, finger, position).TouchUp(frame + 1, finger, position);
}

InputScript& InputScript::TouchDrag(std::int64_t startFrame, int finger, Vector2 from, Vector2 to,
                                    int frames) {
    return AddGesture(*this, startFrame, from, to, frames,
                      [finger](GestureStep step, Vector2 position) -> RawInputEvent {
                          // Unlike the mouse drag, every step is the same event type and names the
                          // finger; only the action differs.
                          const TouchAction action = step == GestureStep::Down   ? TouchAction::Down
                                                     : step == GestureStep::Move ? TouchAction::Move
                                                                                 : TouchAction::Up;
                          return TouchEvent{finger, action, position};
                      });
}

InputScript& InputScript::PressKey(std::int64_t frame, KeyCode key) {
    return Add(frame, KeyEvent{key, ButtonAction::Down});
}

InputScript& InputScript::ReleaseKey(std::int64_t frame, KeyCode key) {
    return Add(frame, KeyEvent{key, ButtonAction::Up});
}

InputScript& InputScript::Key(std::int64_t frame, KeyCode key) {
    CheckFrameAndNext(frame);
    return PressKey(frame, key).ReleaseKey(frame + 1, key);
}

// The script is not used up: feeding a frame twice queues its events twice, and a frame that is
// never fed is not caught up later. A frame without events gives an empty range and returns 0.
std::size_t InputScript::Feed(Input& input, std::int64_t frame) const {
    const auto [first, last] = std::ranges::equal_range(events_, frame, {}, &ScriptedEvent::frame);
    for (auto event = first; event != last; ++event) {
        input.QueueEvent(event->event);
    }
    return static_cast<std::size_t>(last - first);
}

}  // namespace engine
