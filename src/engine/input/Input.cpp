/*
 * Turns the raw events queued since the last frame into mouse, touch and key state for one frame,
 * then sends pointer events to the router. BeginFrame drives it: it snapshots the old state,
 * applies deferred and then new events through the Apply overloads, merges the primary finger into
 * the published buttons and routes gestures. The getters read that result, so an event queued
 * later shows only after the next BeginFrame. Mouse state is kept twice: the physical mouse feeds
 * the router, the merged one answers the getters.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "engine/base/Log.h"

namespace engine {
namespace {

// The device an event belongs to. Once one event of a device waits for the next frame, the
// device's later events wait too, so each device's events keep their order.
struct Source {
    enum class Device { Mouse, Finger, Key };
    Device device = Device::Mouse;
    int id = 0;

    friend bool operator==(const Source&, const Source&) = default;
};

// Each finger and each key is a source of its own, but all mouse buttons and moves share one, so a
// waiting click also holds back the moves after it.
Source SourceOf(const RawInputEvent& event) {
    if (const auto* touch = std::get_if<TouchEvent>(&event)) {
        return {Source::Device::Finger, touch->fingerId};
    }
    if (const auto* key = std::get_if<KeyEvent>(&event)) {
        return {Source::Device::Key, static_cast<int>(key->key)};
    }
    return {Source::Device::Mouse, 0};
}

bool ValidButton(int button) {
    return button >= 0 && button < Input::kMouseButtonCount;
}

}  // namespace

void Input::QueueEvent(const RawInputEvent& event) {
    queued_.push_back(event);
}

// The snapshots come before any event is applied, because down, up and the mouse delta are
// differences from them.
void Input::BeginFrame() {
    mouseButtons_.BeginFrame();
    publishedButtons_.BeginFrame();
    keys_.BeginFrame();
    touches_.BeginFrame();
    mouseDevicePositionAtFrameStart_ = mouseDevicePosition_;

    // Emptying deferred_ here lets the loop below refill it for the next frame while it walks this
    // frame's events, oldest first.
    std::vector<RawInputEvent> events = std::exchange(deferred_, {});
    events.insert(events.end(), std::make_move_iterator(queued_.begin()),
                  std::make_move_iterator(queued_.end()));
    queued_.clear();

    std::vector<Source> waiting;
    for (RawInputEvent& event : events) {
        const Source source = SourceOf(event);
        const bool sourceWaits = std::ranges::find(waiting, source) != waiting.end();
        // An event whose source already waits is not applied at all. With mouse Down, Up, Move
        // queued together, Down is applied, Up is deferred, and Move waits behind it although it
        // could be applied now.
        if (sourceWaits || std::visit([this](const auto& raw) { return Apply(raw); }, event) ==
                               EventOutcome::Deferred) {
            if (!sourceWaits) {
                waiting.push_back(source);
            }
            deferred_.push_back(std::move(event));
        }
    }

    touches_.FinishFrame();
    PublishMouseButtons();
    // Routing comes last, so a handler that asks this Input about buttons or touches sees the
    // finished frame.
    RoutePointers();
}

EventOutcome Input::Apply(const MouseButtonEvent& event) {
    mouseSeen_ = mousePresent_ = true;
    if (!ValidButton(event.button)) {
        return EventOutcome::Ignored;
    }
    const auto button = static_cast<std::size_t>(event.button);
    const EventOutcome outcome = event.action == ButtonAction::Down ? mouseButtons_.Press(button)
                                                                    : mouseButtons_.Release(button);
    // A deferred click must not move the pointer yet; its position takes effect when it is applied
    // in a later frame. An ignored click on a valid button still moves it.
    if (outcome != EventOutcome::Deferred) {
        mouseDevicePosition_ = mousePosition_ = event.position;
    }
    return outcome;
}

EventOutcome Input::Apply(const MouseMoveEvent& event) {
    mouseSeen_ = mousePresent_ = true;
    mouseDevicePosition_ = mousePosition_ = event.position;
    return EventOutcome::Applied;
}

EventOutcome Input::Apply(const TouchEvent& event) {
    touchSeen_ = touchSupported_ = true;
    const EventOutcome outcome = touches_.Apply(event);
    // Only the primary finger moves the published position. mouseDevicePosition_ is left alone, so
    // the router's mouse pointer does not follow touches.
    if (outcome == EventOutcome::Applied && touches_.primaryFinger() == event.fingerId) {
        mousePosition_ = event.position;
    }
    return outcome;
}

EventOutcome Input::Apply(const KeyEvent& event) {
    if (!IsValidKey(event.key)) {
        return EventOutcome::Ignored;
    }
    const auto key = static_cast<std::size_t>(event.key);
    return event.action == ButtonAction::Down ? keys_.Press(key) : keys_.Release(key);
}

void Input::PublishMouseButtons() {
    for (std::size_t button = 0; button < kMouseButtonCount; ++button) {
        // This passes on the level, not the change: Press on a held button is simply ignored. If
        // the mouse still holds button 0 when the primary finger lifts, the button stays held and
        // no Up is seen.
        const bool held = mouseButtons_.held(button) || (button == 0 && touches_.primaryHeld());
        if (held) {
            publishedButtons_.Press(button);
        } else {
            publishedButtons_.Release(button);
        }
    }
}

void Input::RoutePointers() {
    std::vector<PointerSample> samples;
    // The mouse sample is built from the physical mouse, not from the published state; otherwise
    // the primary finger would be reported twice, once as the mouse and once as itself.
    samples.push_back({.pointerId = kMousePointerId,
                       .position = mouseDevicePosition_,
                       .delta = mouseDevicePosition_ - mouseDevicePositionAtFrameStart_,
                       .pressed = mouseButtons_.down(0),
                       .held = mouseButtons_.held(0),
                       .released = mouseButtons_.up(0)});
    for (const Touch& touch : touches_.touches()) {
        const bool lifted = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
        samples.push_back({.pointerId = touch.fingerId,
                           .position = touch.position,
                           .delta = touch.deltaPosition,
                           .pressed = touch.phase == TouchPhase::Began,
                           .held = !lifted,
                           .released = lifted,
                           .canceled = touch.phase == TouchPhase::Canceled});
    }
    // Gestures are tracked even without a router, so one set mid-drag sees the drag go on.
    for (const PointerEvent& event : gestures_.Update(samples)) {
        // A router may unset itself while handling an event.
        if (router_ == nullptr) {
            break;
        }
        router_->Route(event);
    }
}

bool Input::GetMouseButton(int button) const {
    return ValidButton(button) && publishedButtons_.held(static_cast<std::size_t>(button));
}

bool Input::GetMouseButtonDown(int button) const {
    return ValidButton(button) && publishedButtons_.down(static_cast<std::size_t>(button));
}

bool Input::GetMouseButtonUp(int button) const {
    return ValidButton(button) && publishedButtons_.up(static_cast<std::size_t>(button));
}

Touch Input::GetTouch(int index) const {
    const std::span<const Touch> all = touches_.touches();
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (index < 0 || static_cast<std::size_t>(index) >= all.size()) {
        Log::Error("GetTouch({}) with {} touches on the screen", index, all.size());
        return {.fingerId = -1, .phase = TouchPhase::Canceled};
    }
    return all[static_cast<std::size_t>(index)];
}

bool Input::anyKey() const {
    return keys_.anyHeld() || publishedButtons_.anyHeld();
}

bool Input::anyKeyDown() const {
    return keys_.anyDown() || publishedButtons_.anyDown();
}

bool Input::IsPointerOverUI(int pointerId) const {
    if (router_ == nullptr) {
        return false;
    }
    if (pointerId == kMousePointerId && touches_.primaryFinger()) {
        pointerId = *touches_.primaryFinger();
    }
    return router_->IsPointerOverUI(pointerId);
}

}  // namespace engine
