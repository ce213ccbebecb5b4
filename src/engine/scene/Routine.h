// Routine: a C++20 coroutine that a component runs over several frames. Its owner's scene resumes
// it after Update each frame once what it waits for has happened; it is stopped when its object is
// deactivated or destroyed. Waits read the game clock, never the wall clock, so headless runs are
// exact. Every wait lasts at least until the next frame.
//
//     engine::Routine Blink() {
//         co_await engine::WaitForSeconds(0.5f);
//         co_await engine::WaitUntil([this] { return ready; });
//         co_await OtherRoutine();   // runs a nested routine to its end
//     }
#pragma once

#include <concepts>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

class RoutineScheduler;
struct RoutineChildAwaiter;

// Anything with IsDone() can be awaited by a routine, which then resumes in the first frame
// after it reports done (the tween engine's handles are such things).
template <class T>
concept Awaitable = requires(const T& x) {
    { x.IsDone() } -> std::convertible_to<bool>;
};

struct WaitForSeconds {
    float seconds;  // game time: slows with the time scale, stands still at scale 0
};
struct WaitForSecondsRealtime {
    float seconds;  // unscaled time: ignores the time scale
};
struct NextFrame {};
struct WaitUntil {
    std::function<bool()> predicate;
};

struct RoutineWait {
    enum class Kind { NextFrame, GameTime, UnscaledTime, Predicate };
    Kind kind = Kind::NextFrame;
    double until = 0.0;
    std::function<bool()> predicate;
    std::int64_t suspendedAtFrame = 0;
};

class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        RoutineWait wait;
        std::coroutine_handle<promise_type> continuation;
        std::exception_ptr exception;
        RoutineScheduler* scheduler = nullptr;
        std::uint64_t routineId = 0;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        // At its end a nested routine hands control back to its parent.
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle finished) noexcept;
            void await_resume() noexcept {}
        };

        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }

        std::suspend_always await_transform(WaitForSeconds wait);
        std::suspend_always await_transform(WaitForSecondsRealtime wait);
        std::suspend_always await_transform(NextFrame wait);
        std::suspend_always await_transform(WaitUntil wait);
        template <Awaitable T>
        std::suspend_always await_transform(T awaitable) {
            return await_transform(WaitUntil{[a = std::move(awaitable)] { return a.IsDone(); }});
        }
        RoutineChildAwaiter await_transform(Routine&& child);
    };

    Routine() = default;  // an empty routine, already done
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    Handle handle() const { return handle_; }
    bool IsDone() const { return !handle_ || handle_.done(); }

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle handle_;
};

// Runs a nested routine inside its parent: the child starts at once and the parent resumes when it
// ends; an exception in the child comes out of the co_await in the parent.
struct RoutineChildAwaiter {
    Routine child;
    bool await_ready() const noexcept { return child.IsDone(); }
    std::coroutine_handle<> await_suspend(Routine::Handle parent) noexcept;
    void await_resume() const {
        if (child.handle() && child.handle().promise().exception) {
            std::rethrow_exception(child.handle().promise().exception);
        }
    }
};

inline RoutineChildAwaiter Routine::promise_type::await_transform(Routine&& child) {
    return RoutineChildAwaiter{std::move(child)};
}

// Weak name of a started routine, for stopping it later; stale names are ignored.
struct RoutineHandle {
    std::uint64_t id = 0;
    bool IsSet() const { return id != 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

}  // namespace engine
