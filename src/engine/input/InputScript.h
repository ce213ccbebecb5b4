// Raw input events scripted by frame, for headless runs and scene tests: right before
// Input::BeginFrame of frame f, Feed(input, f) queues the events scripted for f, in the order
// they were added. Frames are Time::frameCount() values; the first frame is 1. The builders
// throw std::invalid_argument for a frame below 1 (or beyond kMaxFrame), a mouse button outside
// 0..2, a negative finger, a key that is not a key, or a drag outside 1..kMaxDragFrames frames.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/input/RawInputEvent.h"
#include "engine/math/Math.h"

namespace engine {

class Input;

struct ScriptedEvent {
    std::int64_t frame = 1;
    RawInputEvent event;

    friend bool operator==(const ScriptedEvent&, const ScriptedEvent&) = default;
};

class InputScript {
public:
    // Far beyond any run (hundreds of years at 60 frames a second), and far from overflowing.
    static constexpr std::int64_t kMaxFrame = std::int64_t{1} << 40;
    // A drag is one gesture, not a whole run: this bounds what one scripted line can expand to.
    static constexpr int kMaxDragFrames = 10000;

    InputScript& Add(std::int64_t frame, const RawInputEvent& event);

    InputScript& PressMouse(std::int64_t frame, Vector2 position, int button = 0);
    InputScript& ReleaseMouse(std::int64_t frame, Vector2 position, int button = 0);
    InputScript& MoveMouse(std::int64_t frame, Vector2 position);
    // Button 0 goes down at `frame` and up at the next frame, without moving.
    InputScript& Tap(std::int64_t frame, Vector2 position);
    // Button 0 goes down at `from` in startFrame, moves in `frames` even steps over the next
    // `frames` frames (the last step reaching `to`) and goes up at `to` in the frame after them.
    InputScript& Drag(std::int64_t startFrame, Vector2 from, Vector2 to, int frames);

    InputScript& TouchDown(std::int64_t frame, int finger, Vector2 position);
    InputScript& TouchMove(std::int64_t frame, int finger, Vector2 position);
    InputScript& TouchUp(std::int64_t frame, int finger, Vector2 position);
    InputScript& TouchCancel(std::int64_t frame, int finger, Vector2 position);
    // Tap and Drag with a finger.
    InputScript& TouchTap(std::int64_t frame, int finger, Vector2 position);
    InputScript& TouchDrag(std::int64_t startFrame, int finger, Vector2 from, Vector2 to,
                           int frames);

    InputScript& PressKey(std::int64_t frame, KeyCode key);
    InputScript& ReleaseKey(std::int64_t frame, KeyCode key);
    // Down at `frame`, up at the next frame.
    InputScript& Key(std::int64_t frame, KeyCode key);

    // Queues the events of `frame`; returns how many.
    std::size_t Feed(Input& input, std::int64_t frame) const;

    // Ordered by frame, and within a frame by the order they were added.
    std::span<const ScriptedEvent> events() const { return events_; }
    bool empty() const { return events_.empty(); }
    // The frame of the last event; 0 for an empty script.
    std::int64_t lastFrame() const { return events_.empty() ? 0 : events_.back().frame; }

private:
    std::vector<ScriptedEvent> events_;
};

}  // namespace engine
