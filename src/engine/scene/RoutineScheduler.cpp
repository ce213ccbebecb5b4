/*
 * Starts routines, resumes them when their waits are over, and frees them when they end or are
 * stopped. Start runs a routine at once up to its first wait; each ResumeDue call then steps the
 * entries present when it began. An entry owns the outermost routine, while its current handle
 * follows the innermost nested one through SetCurrent. Stopping marks the entry and frees its
 * frame, unless the routine is running, in which case the code that resumed it does so afterwards.
 * Dead entries stay listed until Compact.
 */
#include "engine/scene/RoutineScheduler.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

bool WaitIsOver(const RoutineWait& wait, const Time& time) {
    // A wait begun in frame 7 holds for the rest of frame 7, even one of zero seconds, and can end
    // in frame 8 at the earliest.
    if (time.frameCount() <= wait.suspendedAtFrame) {
        return false;
    }
    switch (wait.kind) {
        case RoutineWait::Kind::NextFrame:
            return true;
        case RoutineWait::Kind::GameTime:
            return time.frameTime() + Time::kDueMargin >= wait.until;
        case RoutineWait::Kind::UnscaledTime:
            return time.unscaledTime() + Time::kDueMargin >= wait.until;
        case RoutineWait::Kind::Predicate:
            // An empty predicate counts as met, since calling an empty std::function would throw.
            return !wait.predicate || wait.predicate();
    }
    return true;
}

}  // namespace

RoutineScheduler::~RoutineScheduler() = default;

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    const Routine::Handle top = routine.handle();
    if (!top || top.done()) {
        return {};
    }
    auto entry = std::make_unique<Entry>();
    entry->top = std::move(routine);
    entry->current = top;
    entry->owner = &owner;
    entry->id = nextId_++;
    // Set before the first resume, because a child awaited in that first stretch copies both from
    // its parent.
    top.promise().scheduler = this;
    top.promise().routineId = entry->id;
    // The routine may start others and make the vector reallocate; the entry itself is on the
    // heap, so this reference stays valid.
    Entry& started = *entry;
    entries_.push_back(std::move(entry));

    started.running = true;
    started.current.resume();
    started.running = false;
    if (started.top.IsDone()) {
        Finish(started);
        return {};
    }
    // A routine that stopped itself in its first stretch, for example through StopAll on its
    // owner, was only marked, as a running frame must not be destroyed.
    if (started.stopped) {
        Release(started);
        return {};
    }
    return {started.id};
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (Entry* entry = Find(handle.id)) {
        entry->stopped = true;
        if (!entry->running) {
            Release(*entry);
        }
    }
}

void RoutineScheduler::StopAll(const Component& owner) {
    if (entries_.empty()) {
        return;
    }
    // Goes by index because releasing a frame may start routines and grow the list, which would
    // invalidate iterators.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& entry = *entries_[i];
        if (entry.owner == &owner && !entry.stopped) {
            entry.stopped = true;
            if (!entry.running) {
                Release(entry);
            }
        }
    }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    const Entry* entry = Find(handle.id);
    return entry != nullptr && !entry->stopped;
}

// Stopped entries can still be in the list until the next Compact, so they are left out.
std::size_t RoutineScheduler::Count() const {
    return static_cast<std::size_t>(std::count_if(
        entries_.begin(), entries_.end(), [](const auto& entry) { return !entry->stopped; }));
}

void RoutineScheduler::ResumeDue() {
    // Routines started while this runs wait for the next frame: only the ones present now step.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& entry = *entries_[i];
        if (!entry.stopped) {
            Step(entry);
        }
    }
    // Erasing waits until the loop is over; doing it earlier would shift the indices and make the
    // saved count too large.
    Compact();
}

void RoutineScheduler::SetCurrent(std::uint64_t routineId, Routine::Handle current) {
    if (Entry* entry = Find(routineId)) {
        entry->current = current;
    }
}

RoutineScheduler::Entry* RoutineScheduler::Find(std::uint64_t id) const {
    if (id == 0) {
        return nullptr;
    }
    for (const auto& entry : entries_) {
        if (entry->id == id) {
            return entry.get();
        }
    }
    return nullptr;
}

void RoutineScheduler::Step(Entry& entry) {
    entry.running = true;
    // Catches a throwing predicate. An exception from the routine's body is stored in its promise
    // instead and is logged by Finish.
    try {
        if (WaitIsOver(entry.current.promise().wait, Time::Instance())) {
            entry.current.resume();
        }
    } catch (const std::exception& error) {
        Log::Error("routine of '{}' stopped: its wait failed: {}", entry.owner->gameObject().name(),
                   error.what());
        entry.stopped = true;
    }
    entry.running = false;
    // Checked before the stop mark, so that a routine which stops itself and then ends with an
    // exception still gets it logged.
    if (entry.top.IsDone()) {
        Finish(entry);
    } else if (entry.stopped) {
        Release(entry);
    }
}

void RoutineScheduler::Finish(Entry& entry) {
    if (const std::exception_ptr error = entry.top.handle().promise().exception) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            Log::Error("exception in a routine of '{}': {}", entry.owner->gameObject().name(),
                       e.what());
        } catch (...) {
            Log::Error("unknown exception in a routine of '{}'", entry.owner->gameObject().name());
        }
    }
    entry.stopped = true;
    Release(entry);
}

void RoutineScheduler::Release(Entry& entry) {
    // Destroying the frame runs the routine's destructors, which may start or stop routines.
    Routine finished = std::move(entry.top);
    // The entry is already empty when the local routine is destroyed at the closing brace, so a
    // destructor that stops this same routine finds nothing left to free.
    entry.current = {};
}

void RoutineScheduler::Compact() {
    std::erase_if(entries_, [](const auto& entry) { return entry->stopped && !entry->running; });
}

}  // namespace engine
