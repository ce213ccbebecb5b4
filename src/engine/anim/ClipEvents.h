// Animation events: which events of a clip the play head passed in one step, and sending them to
// the animated object's components, which receive an event through the operation of its name.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

class GameObject;

// Appends, in the order they were passed, the events whose time lies in [from, to) of played
// clip seconds (wrapping every length when looping). A clip that does not loop ends at its
// length: an event there is passed when the play head reaches the end. Nothing when to <= from.
void CollectPassedEvents(const AnimationClip& clip, bool looping, float from, float to,
                         std::vector<const AnimationEvent*>& passed);

// Calls the event's operation on every active component of `target` that has it; an event no
// component takes is skipped. One whose argument kind events cannot carry is logged once per name
// in `reported`; an exception from a receiver is logged and the others still run.
void SendAnimationEvent(GameObject& target, const AnimationEvent& event,
                        std::set<std::string, std::less<>>& reported);

}  // namespace engine
