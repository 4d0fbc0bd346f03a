#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace ballpoint {

struct RoutineEntry;

// What a routine can wait for. Use them as `co_await WaitSeconds{1.0f};`.
struct WaitSeconds {
    float seconds;  // game time: follows the time scale
};
struct WaitRealSeconds {
    float seconds;  // real time since start-up: ignores the time scale
};
struct NextFrame {};
struct EndOfFrame {};
struct WaitUntil {
    std::function<bool()> condition;  // checked once per frame, from the next frame on
};

// A routine: a coroutine that the engine resumes from frame to frame. Write it as a member function
// returning Routine, taking its arguments by value, and start it with Component::StartRoutine.
// `co_await` another Routine to run it to its end before going on.
class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Destroy();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    // Gives up ownership of the coroutine frame (the scheduler takes it).
    Handle Release() { return std::exchange(_handle, {}); }

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle finished) noexcept;
        void await_resume() const noexcept {}
    };

    struct WaitAwaiter {
        RoutineEntry* entry;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<>) const noexcept {}
        void await_resume() const noexcept {}
    };

    struct NestedAwaiter {
        Handle child;
        RoutineEntry* entry;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept;
        void await_resume() const noexcept {}
        ~NestedAwaiter() {
            if (child) child.destroy();
        }
        NestedAwaiter(Handle c, RoutineEntry* e) : child(c), entry(e) {}
        NestedAwaiter(NestedAwaiter&& other) noexcept
            : child(std::exchange(other.child, {})), entry(other.entry) {}
        NestedAwaiter(const NestedAwaiter&) = delete;
    };

    struct promise_type {
        RoutineEntry* entry = nullptr;
        std::coroutine_handle<> continuation;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }

        WaitAwaiter await_transform(WaitSeconds wait);
        WaitAwaiter await_transform(WaitRealSeconds wait);
        WaitAwaiter await_transform(NextFrame);
        WaitAwaiter await_transform(EndOfFrame);
        WaitAwaiter await_transform(WaitUntil wait);
        NestedAwaiter await_transform(Routine&& child) { return NestedAwaiter(child.Release(), entry); }
    };

private:
    explicit Routine(Handle handle) : _handle(handle) {}
    void Destroy() {
        if (_handle) _handle.destroy();
        _handle = {};
    }

    Handle _handle;
};

// Names a started routine. Empty by default; stays safe to use after the routine ended or was
// stopped (IsRunning is then false).
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::uint64_t id) : _id(id) {}

    bool IsRunning() const;
    explicit operator bool() const { return _id != 0; }
    std::uint64_t Id() const { return _id; }
    void Reset() { _id = 0; }

private:
    std::uint64_t _id = 0;
};

}  // namespace ballpoint
