// What applying one raw event to a device's state did. Each button, key or finger changes at
// most once per frame; an event that would change it a second time waits for the next frame.
#pragma once

namespace engine {

enum class EventOutcome {
    Applied,
    Ignored,   // meaningless in the current state, such as a release without a press
    Deferred,  // keep it, and everything after it from the same device, for the next frame
};

}  // namespace engine
