#pragma once
// The SDKs' asynchronous results: a task completes on the SDK's own worker thread; continuations run
// there (ContinueWith) or on the main thread at the next SdkThread::RunMainThreadCallbacks
// (ContinueWithOnMainThread), as the phone SDKs offer them.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace device {

class SdkThread {
public:
    // Runs job on the SDK's worker thread, in order of posting.
    static void Post(std::function<void()> job);
    // Queues job for the main thread.
    static void PostToMainThread(std::function<void()> job);
    // The frame loop calls this once per frame; returns how many callbacks ran.
    static int RunMainThreadCallbacks();
    static bool IsSdkThread();
    // Blocks until every job posted so far has run on the worker (tests and shutdown only).
    static void Drain();
};

template <typename T>
class SdkTask {
public:
    using Continuation = std::function<void(const SdkTask&)>;

    SdkTask() : _state(std::make_shared<State>()) {}

    bool IsCompleted() const {
        std::lock_guard lock(_state->mutex);
        return _state->result.has_value();
    }
    // Valid once IsCompleted.
    T Result() const {
        std::lock_guard lock(_state->mutex);
        return *_state->result;
    }
    void ContinueWith(Continuation next) const { Add(std::move(next), false); }
    void ContinueWithOnMainThread(Continuation next) const { Add(std::move(next), true); }

    // For the SDK: completes the task and schedules its continuations.
    void Complete(T value) const {
        std::vector<std::pair<Continuation, bool>> pending;
        {
            std::lock_guard lock(_state->mutex);
            if (_state->result) return;
            _state->result = std::move(value);
            pending.swap(_state->continuations);
        }
        for (auto& [next, onMain] : pending)
            Schedule(std::move(next), onMain);
    }

private:
    struct State {
        std::mutex mutex;
        std::optional<T> result;
        std::vector<std::pair<Continuation, bool>> continuations;
    };

    void Add(Continuation next, bool onMain) const {
        {
            std::lock_guard lock(_state->mutex);
            if (!_state->result) {
                _state->continuations.emplace_back(std::move(next), onMain);
                return;
            }
        }
        Schedule(std::move(next), onMain);
    }

    void Schedule(Continuation next, bool onMain) const {
        auto job = [self = *this, next = std::move(next)] { next(self); };
        if (onMain)
            SdkThread::PostToMainThread(std::move(job));
        else
            SdkThread::Post(std::move(job));
    }

    std::shared_ptr<State> _state;
};

} // namespace device
