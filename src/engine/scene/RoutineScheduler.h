// Runs the routines of one scene, in the order they were started. Each routine belongs to one
// component; the scheduler owns the coroutine frames and destroys them when a routine ends or is
// stopped, deferring that while the routine itself is running.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/scene/Routine.h"

namespace engine {

class Component;

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    // Runs the routine at once up to its first wait. Returns a null handle if it ended already.
    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Component& owner);
    bool IsRunning(RoutineHandle handle) const;
    // Resumes every routine whose wait is over; called once per frame after Update.
    void ResumeDue();
    std::size_t Count() const;
    // Destroys every routine without running it further (scene teardown).
    void Clear() { entries_.clear(); }

    // Called by a routine's promise when it suspends or when a nested routine takes over.
    void SetCurrent(std::uint64_t routineId, Routine::Handle current);

private:
    struct Entry {
        Routine top;
        Routine::Handle current;
        Component* owner = nullptr;
        std::uint64_t id = 0;
        bool running = false;
        bool stopped = false;
    };

    Entry* Find(std::uint64_t id) const;
    void Step(Entry& entry);
    void Finish(Entry& entry);
    void Release(Entry& entry);
    void Compact();

    std::vector<std::unique_ptr<Entry>> entries_;
    std::uint64_t nextId_ = 1;
};

}  // namespace engine
