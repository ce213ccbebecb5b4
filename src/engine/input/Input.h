// The engine's input service: the state of the mouse, the touches and the keys during one frame.
// The platform layer (or an InputScript) queues raw events as they arrive; BeginFrame, the first
// thing of every frame, applies them and then sends the frame's pointer events to the pointer
// router, if one is set. The application (or a test) owns the one Input.
//
// The primary pointer is mouse button 0. On a touch screen the primary finger (the first one down
// while no other is primary) presses button 0 and moves mousePosition until it lifts.
#pragma once

#include <span>
#include <vector>

#include "engine/base/Service.h"
#include "engine/input/ButtonStates.h"
#include "engine/input/KeyCode.h"
#include "engine/input/PointerGestures.h"
#include "engine/input/PointerRouter.h"
#include "engine/input/RawInputEvent.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchTracker.h"
#include "engine/math/Math.h"

namespace engine {

class Input : public Service<Input> {
public:
    static constexpr const char* kServiceName = "Input";
    static constexpr int kMouseButtonCount = 3;

    // Events are applied in the order queued. A button, key or finger changes at most once per
    // frame: a second change, and everything after it from the same mouse, key or finger, waits
    // for the next frame, so a quick tap shows as Down in one frame and Up in the next.
    void QueueEvent(const RawInputEvent& event);
    void BeginFrame();

    // Buttons outside 0..2 are never held.
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    // Screen pixels, origin bottom-left, y up; where the mouse or the primary finger was last.
    Vector2 mousePosition() const { return mousePosition_; }

    int touchCount() const { return static_cast<int>(touches_.touches().size()); }
    // Touches in the order their fingers went down. An index out of range is a programmer
    // error: it is logged and answered with a canceled touch of finger -1.
    Touch GetTouch(int index) const;
    std::span<const Touch> touches() const { return touches_.touches(); }

    bool GetKey(KeyCode key) const { return keys_.held(static_cast<std::size_t>(key)); }
    bool GetKeyDown(KeyCode key) const { return keys_.down(static_cast<std::size_t>(key)); }
    bool GetKeyUp(KeyCode key) const { return keys_.up(static_cast<std::size_t>(key)); }
    // Any key or mouse button (including the primary finger's) is held / went down this frame.
    bool anyKey() const;
    bool anyKeyDown() const;

    // What the platform reports, or true once such an event has arrived.
    bool touchSupported() const { return touchSupported_; }
    bool mousePresent() const { return mousePresent_; }
    void SetTouchSupported(bool supported) { touchSupported_ = supported || touchSeen_; }
    void SetMousePresent(bool present) { mousePresent_ = present || mouseSeen_; }

    // Not owned; null (the default) sends nothing. See PointerRouter for the lifetime rule.
    void SetPointerRouter(PointerRouter* router) { router_ = router; }
    PointerRouter* pointerRouter() const { return router_; }
    float dragThreshold() const { return gestures_.dragThreshold(); }
    void SetDragThreshold(float pixels) { gestures_.SetDragThreshold(pixels); }
    // Asks the router; false without one. The mouse's id (the default) stands for the primary
    // finger while one is on the screen, since that finger is what drives the primary pointer.
    bool IsPointerOverUI(int pointerId = kMousePointerId) const;

private:
    EventOutcome Apply(const MouseButtonEvent& event);
    EventOutcome Apply(const MouseMoveEvent& event);
    EventOutcome Apply(const TouchEvent& event);
    EventOutcome Apply(const KeyEvent& event);
    void PublishMouseButtons();
    void RoutePointers();

    std::vector<RawInputEvent> queued_;
    // Events that had to wait for this frame; they go before the newly queued ones.
    std::vector<RawInputEvent> deferred_;

    // The physical mouse: it alone is pointer -1 for the router.
    ButtonStates mouseButtons_{kMouseButtonCount};
    Vector2 mouseDevicePosition_{0.0f};
    Vector2 mouseDevicePositionAtFrameStart_{0.0f};
    // What game code sees: the mouse merged with the primary finger.
    ButtonStates publishedButtons_{kMouseButtonCount};
    Vector2 mousePosition_{0.0f};

    TouchTracker touches_;
    ButtonStates keys_{kKeyCodeCount};
    PointerGestures gestures_;
    PointerRouter* router_ = nullptr;

    bool touchSupported_ = false;
    bool mousePresent_ = false;
    bool touchSeen_ = false;
    bool mouseSeen_ = false;
};

}  // namespace engine
