/*
 * Finds the animation events a playback step has passed and calls the matching operations on an
 * object's components. CollectPassedEvents works on unwrapped time, where finished loops count,
 * and appends pointers into the clip's own event list, so they hold only while that list is
 * unchanged. SendAnimationEvent then delivers one event at a time, and the caller's `reported` set
 * keeps a mismatch from being logged on every pass.
 */
#include "engine/anim/ClipEvents.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/base/Log.h"
#include "engine/scene/Reflection.h"

namespace engine {
namespace {

// A looping clip passes its events anew every cycle; a step longer than this many cycles
// (an absurd speed) only sends the last ones.
constexpr int kMostCyclesPerStep = 8;

// Takes events from `from` up to but not including `to`, so one lying on the border of two steps
// goes to the later step only. Just the newly added part is sorted, which keeps earlier cycles
// ahead; events at equal times stay in clip order.
void CollectInCycle(const AnimationClip& clip, float cycleStart, float from, float to,
                    std::vector<const AnimationEvent*>& passed) {
    const std::size_t first = passed.size();
    for (const AnimationEvent& event : clip.events) {
        const float at = cycleStart + event.time;
        if (at >= from && at < to) {
            passed.push_back(&event);
        }
    }
    std::stable_sort(
        passed.begin() + static_cast<std::ptrdiff_t>(first), passed.end(),
        [](const AnimationEvent* a, const AnimationEvent* b) { return a->time < b->time; });
}

CallbackArgument ArgumentFor(const AnimationEvent& event, CallbackArgumentKind kind) {
    switch (kind) {
        case CallbackArgumentKind::Int:
            return event.intParameter;
        case CallbackArgumentKind::Float:
            return event.floatParameter;
        case CallbackArgumentKind::Bool:
            return event.boolParameter;
        case CallbackArgumentKind::String:
            return event.stringParameter;
        default:
            return {};
    }
}

void ReportOnce(std::set<std::string, std::less<>>& reported, const std::string& key,
                const std::string& message) {
    if (reported.insert(key).second) {
        Log::Error("{}", message);
    }
}

}  // namespace

void CollectPassedEvents(const AnimationClip& clip, bool looping, float from, float to,
                         std::vector<const AnimationEvent*>& passed) {
    const float length = clip.length();
    // Written as a negation so that a NaN time also ends here, along with a standing or backward
    // step.
    if (clip.events.empty() || !(to > from)) {
        return;
    }
    if (!looping || length <= 0.0f) {
        // The end was already sent by the step that reached it. A clip of length 0 is let through
        // at `from` 0, or its events would never be sent.
        if (from > length || (from == length && length > 0.0f)) {
            return;
        }
        // The end is inclusive: the step that reaches it passes an event placed there.
        const float end = to >= length ? std::nextafter(length, length + 1.0f) : to;
        // With length 1, a step from 0.9 to 1.1 gets an end just above 1 and so includes an event
        // at 1.0.
        CollectInCycle(clip, 0.0f, from, end, passed);
        return;
    }
    const float firstCycle = std::floor(from / length);
    const float lastCycle = std::floor(to / length);
    // With length 1, a step from 0.9 to 1.2 visits cycles 0 and 1. One from 0.5 to 20.5 starts at
    // cycle 12 instead of 0.
    for (float cycle = std::max(firstCycle, lastCycle - kMostCyclesPerStep); cycle <= lastCycle;
         cycle += 1.0f) {
        CollectInCycle(clip, cycle * length, from, to, passed);
    }
}

void SendAnimationEvent(GameObject& target, const AnimationEvent& event,
                        std::set<std::string, std::less<>>& reported) {
    // Receivers are gathered before any is called, because a handler may change the component list
    // being walked. For the same reason each is fetched and checked again before its call.
    std::vector<Ref<Component>> receivers;
    for (const auto& component : target.components()) {
        if (component->isActiveAndEnabled() &&
            component->type().FindOperation(event.function) != nullptr) {
            receivers.emplace_back(component.get());
        }
    }
    // An event nobody takes is skipped quietly: the same rig runs with and without the gameplay
    // components that listen (a showcase crowd has none).
    for (const Ref<Component>& receiver : receivers) {
        Component* component = receiver.Get();
        if (component == nullptr || !component->isActiveAndEnabled()) {
            continue;
        }
        // Not null here, since only components whose type has the operation were gathered.
        const OperationInfo& operation = *component->type().FindOperation(event.function);
        if (operation.argument == CallbackArgumentKind::Object) {
            // The key is the function name alone, so one report covers all component types that
            // share it.
            ReportOnce(reported, event.function,
                       fmt::format("'{}': {}.{} takes an object, which an animation event cannot "
                                   "pass",
                                   target.name(), component->type().name(), event.function));
            continue;
        }
        try {
            operation.invoke(*component, ArgumentFor(event, operation.argument));
        } catch (const std::exception& error) {
            // A failing handler is logged and the remaining receivers still get the event.
            Log::Error("'{}': the animation event {}.{} failed: {}", target.name(),
                       component->type().name(), event.function, error.what());
        }
    }
}

}  // namespace engine
