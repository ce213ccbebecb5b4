/*
 * Records what a routine waits for and passes control between nested routines. Each co_await on a
 * time, frame or predicate stores a RoutineWait in the awaiting routine's own promise and
 * suspends; the scheduler later reads it from whichever routine is current. Awaiting a child makes
 * the child current, and its end makes the parent current again, both within the same resume call.
 */
#include "engine/scene/Routine.h"

#include "engine/scene/RoutineScheduler.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

RoutineWait MakeWait(RoutineWait::Kind kind, double until = 0.0,
                     std::function<bool()> predicate = {}) {
    return {kind, until, std::move(predicate), Time::Instance().frameCount()};
}

}  // namespace

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    Handle finished) noexcept {
    promise_type& promise = finished.promise();
    if (promise.continuation) {
        if (promise.scheduler != nullptr) {
            // The parent becomes current before it runs on, so its next wait is the one the
            // scheduler checks, not that of the finished child.
            promise.scheduler->SetCurrent(promise.routineId, promise.continuation);
        }
        return promise.continuation;
    }
    // An outermost routine has no parent, so control returns to whoever called resume; the frame
    // stays suspended at its end, where its exception can still be read.
    return std::noop_coroutine();
}

std::coroutine_handle<> RoutineChildAwaiter::await_suspend(Routine::Handle parent) noexcept {
    Routine::promise_type& childPromise = child.handle().promise();
    const Routine::promise_type& parentPromise = parent.promise();
    childPromise.continuation = parent;
    childPromise.scheduler = parentPromise.scheduler;
    childPromise.routineId = parentPromise.routineId;
    if (childPromise.scheduler != nullptr) {
        childPromise.scheduler->SetCurrent(childPromise.routineId, child.handle());
    }
    return child.handle();
}

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
    // The deadline is fixed at the co_await: 0.5 seconds awaited at frame time 10.0 gives 10.5.
    wait = MakeWait(RoutineWait::Kind::GameTime, Time::Instance().frameTime() + w.seconds);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    wait = MakeWait(RoutineWait::Kind::UnscaledTime, Time::Instance().unscaledTime() + w.seconds);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    wait = MakeWait(RoutineWait::Kind::NextFrame);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    wait = MakeWait(RoutineWait::Kind::Predicate, 0.0, std::move(w.predicate));
    return {};
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) {
            handle_.destroy();
        }
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) {
        handle_.destroy();
    }
}

}  // namespace engine
