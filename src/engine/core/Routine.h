#pragma once
// Routines: C++20 coroutines stepped by the frame loop. Start one on a component with StartRoutine; its first
// step runs inside that call. Awaitables: NextFrame, Seconds (game time), SecondsRealtime, Frames, Until,
// While, EndOfFrame, another Routine (runs it to its end) and an AsyncOperation. Waiting allocates nothing;
// coroutine frames come from a recycling pool.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

#include "engine/core/Time.h"

namespace engine {

class Component;
class AsyncOperation;

namespace detail {
void* AllocateRoutineFrame(std::size_t size);
void FreeRoutineFrame(void* p, std::size_t size);

// Done: the routine ran to its end (written by its final step, so the scheduler need not look into the frame).
enum class WaitKind : uint8_t { Frame, GameTime, Realtime, Predicate, EndOfFrame, Done };

// What a suspended routine waits for; written by the awaitables, read by the scheduler.
struct RoutineWait {
    WaitKind kind = WaitKind::Frame;
    bool invert = false;
    int64_t frame = 0; // earliest frame to resume in
    double time = 0.0;
    bool (*predicate)(const void*) = nullptr;
    const void* predicateState = nullptr;
};

// The innermost frame and the wait record of a routine, side by side.
struct RoutineContext {
    std::coroutine_handle<> top;
    RoutineWait wait;
};
// The context of the routine being stepped right now (set by the scheduler around each resume; main thread
// only), or one that nothing reads. Inline so that a wait costs a couple of stores.
extern RoutineContext* g_currentContext;
inline RoutineWait& CurrentWait() { return g_currentContext->wait; }
inline void SetCurrentTop(std::coroutine_handle<> top) { g_currentContext->top = top; }
inline int64_t FrameCount() { return Time::frameCount; }
inline double GameTime() { return Time::timeAsDouble; }
inline double RealTime() { return Time::unscaledTimeAsDouble; }
} // namespace detail

class [[nodiscard]] Routine {
public:
    struct promise_type {
        std::coroutine_handle<> parent;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                if (auto parent = h.promise().parent) {
                    detail::SetCurrentTop(parent);
                    return parent;
                }
                detail::CurrentWait().kind = detail::WaitKind::Done;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        static void* operator new(std::size_t size) { return detail::AllocateRoutineFrame(size); }
        static void operator delete(void* p, std::size_t size) { detail::FreeRoutineFrame(p, size); }
    };

    Routine() = default;
    explicit Routine(std::coroutine_handle<promise_type> h) : _handle(h) {}
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    bool Done() const { return !_handle || _handle.done(); }
    std::coroutine_handle<promise_type> Handle() const { return _handle; }
    void Reset() {
        if (_handle) _handle.destroy();
        _handle = {};
    }

    // Awaiting a routine runs it inside the awaiting one, to its end.
    bool await_ready() const noexcept { return Done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept {
        _handle.promise().parent = parent;
        detail::SetCurrentTop(_handle);
        return _handle;
    }
    void await_resume() const noexcept {}

private:
    std::coroutine_handle<promise_type> _handle;
};

// Identifies a started routine; stays valid (and reads as not running) after the routine ends.
struct RoutineHandle {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    bool operator==(const RoutineHandle&) const = default;
};

namespace detail {
struct FrameWait {
    int64_t frames;
    bool await_ready() const noexcept { return frames <= 0; }
    void await_suspend(std::coroutine_handle<>) const noexcept {
        auto& w = CurrentWait();
        w.kind = WaitKind::Frame;
        w.frame = FrameCount() + frames;
    }
    void await_resume() const noexcept {}
};
struct TimeWait {
    double seconds;
    bool realtime;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const noexcept {
        auto& w = CurrentWait();
        w.frame = FrameCount() + 1;
        if (seconds <= 0.0) {
            w.kind = WaitKind::Frame;
            return;
        }
        w.kind = realtime ? WaitKind::Realtime : WaitKind::GameTime;
        w.time = (realtime ? RealTime() : GameTime()) + seconds;
    }
    void await_resume() const noexcept {}
};
template <class F>
struct PredicateWait {
    F predicate;
    bool invert;
    bool await_ready() { return static_cast<bool>(predicate()) != invert; }
    void await_suspend(std::coroutine_handle<>) noexcept {
        auto& w = CurrentWait();
        w.kind = WaitKind::Predicate;
        w.invert = invert;
        w.frame = FrameCount() + 1;
        w.predicate = [](const void* state) {
            return static_cast<bool>((*static_cast<F*>(const_cast<void*>(state)))());
        };
        w.predicateState = &predicate;
    }
    void await_resume() const noexcept {}
};
struct EndOfFrameWait {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const noexcept;
    void await_resume() const noexcept {}
};
} // namespace detail

// Resumes in the next frame's routine pass.
inline detail::FrameWait NextFrame() { return {1}; }
// Resumes `n` frames later; n <= 0 does not wait.
inline detail::FrameWait Frames(int n) { return {n}; }
// Resumes once `seconds` of game time have passed (stands still while the time scale is 0); <= 0 waits a frame.
inline detail::TimeWait Seconds(float seconds) { return {seconds, false}; }
// As Seconds, in real time (keeps counting during a pause).
inline detail::TimeWait SecondsRealtime(float seconds) { return {seconds, true}; }
// Resumes when `predicate` holds, checked once per frame from the next frame on; no wait if it holds now.
template <class F>
detail::PredicateWait<F> Until(F predicate) {
    return {std::move(predicate), false};
}
template <class F>
detail::PredicateWait<F> While(F predicate) {
    return {std::move(predicate), true};
}
// Resumes at the end of this frame, after rendering.
inline detail::EndOfFrameWait EndOfFrame() { return {}; }

} // namespace engine
