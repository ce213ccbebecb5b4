/*
 * Collects impulses pushed in by sources and turns them into a shake offset. Receive stores a
 * copy, Apply adds the sum for the current frame time to the context and then drops what has
 * ended, and the enabled listeners are found through a shared list that OnEnable and OnDisable
 * maintain.
 */
#include "engine/vcam/ImpulseListener.h"

#include <algorithm>

#include "engine/render/ActiveList.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

using Listeners = ActiveList<ImpulseListener>;

}  // namespace

ImpulseListener::~ImpulseListener() {
    Listeners::Remove(listSlot_, &ImpulseListener::listSlot_);
}

void ImpulseListener::Receive(const Impulse& impulse) {
    // Pruned here too: a camera that is never shown must not pile up old impulses.
    DropFinished(impulse.startTime);
    impulses_.push_back(impulse);
}

Vector3 ImpulseListener::DisplacementAt(double now) const {
    Vector3 total(0.0f);
    for (const Impulse& impulse : impulses_) {
        total += impulse.DisplacementAt(now - impulse.startTime);
    }
    return total * gain_;
}

std::span<ImpulseListener* const> ImpulseListener::allListeners() {
    return Listeners::All();
}

void ImpulseListener::Apply(CameraBodyContext& context) {
    const double now = Time::Instance().frameTime();
    // Added without the camera's rotation, so an impulse pushes along world axes whichever way the
    // camera faces.
    context.shakePosition += DisplacementAt(now);
    DropFinished(now);
}

void ImpulseListener::OnEnable() {
    Listeners::Add(*this, listSlot_);
}

void ImpulseListener::OnDisable() {
    Listeners::Remove(listSlot_, &ImpulseListener::listSlot_);
    // Cleared so that re-enabling does not resume shakes received before.
    impulses_.clear();
}

void ImpulseListener::DropFinished(double now) {
    // Tests each entry, since differing durations mean the oldest impulse need not end first.
    std::erase_if(impulses_, [now](const Impulse& impulse) {
        return impulse.IsOverAt(now - impulse.startTime);
    });
}

void ImpulseListener::Reflect(TypeBuilder<ImpulseListener>& type) {
    type.Field("gain", &ImpulseListener::gain_, 1.0f);
}

}  // namespace engine
