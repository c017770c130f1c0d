#pragma once
// Timed sequences as C++20 coroutines. A behaviour writes
//
//     Routine Blink() { sprite->flipX = true; co_await seconds(0.2f); sprite->flipX = false; }
//
// and starts it with StartCoroutine(Blink()). The first step runs inside the start call; each
// co_await hands the sequence to the Scheduler until its wait is over:
//   seconds(t)        game time (stands still at time scale 0)
//   realSeconds(t)    real time
//   nextPhysicsStep() the end of the next physics step (stands still at time scale 0)
//   nextFrame()       the next frame
// A wait started in one frame never ends in that same frame's resume phase, so a sequence that
// loops on seconds(0) advances once per frame.
#include <cstdint>
#include <exception>
#include <utility>

#include "platform/core/FramePool.h"
#include "platform/core/StdCompat.h"

namespace hex {

class Scheduler;

class Routine {
public:
    struct promise_type {
        Scheduler* scheduler = nullptr;
        std::uint32_t slot = 0;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        static void* operator new(std::size_t size) { return framepool::allocate(size); }
        static void operator delete(void* block, std::size_t size) { framepool::release(block, size); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    // Hands the coroutine over to the scheduler.
    Handle release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle handle_;
};

enum class WaitKind : std::uint8_t { GameSeconds, RealSeconds, PhysicsStep, Frame };

struct WaitFor {
    WaitKind kind;
    float seconds = 0.0f;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const;
    void await_resume() const noexcept {}
};

inline WaitFor seconds(float t) {
    return {WaitKind::GameSeconds, t};
}
inline WaitFor realSeconds(float t) {
    return {WaitKind::RealSeconds, t};
}
inline WaitFor nextPhysicsStep() {
    return {WaitKind::PhysicsStep};
}
inline WaitFor nextFrame() {
    return {WaitKind::Frame};
}

} // namespace hex
