/*
 * Runs posted jobs one at a time on a single worker thread and holds main-thread callbacks until
 * the frame loop asks for them. One mutex guards both queues and the counters, and it is released
 * while a job runs, so jobs may post further work.
 */
#include "device/analytics/SdkTask.h"

#include <condition_variable>
#include <deque>
#include <thread>

namespace device {
namespace {

class Worker {
public:
    // The loop ends only once its queue is empty, so jobs already posted still run before the
    // join; queued main-thread callbacks do not.
    ~Worker() {
        {
            std::lock_guard lock(_mutex);
            _stopping = true;
        }
        _wake.notify_all();
        if (_thread.joinable()) _thread.join();
    }

    void Post(std::function<void()> job) {
        {
            std::lock_guard lock(_mutex);
            // Started by the first post, under the lock that IsWorker also takes to read the
            // thread's id.
            if (!_thread.joinable()) _thread = std::thread([this] { Run(); });
            _jobs.push_back(std::move(job));
            ++_posted;
        }
        _wake.notify_all();
    }

    // Waits until the worker is idle, including jobs that running jobs post (continuations).
    void Drain() {
        std::unique_lock lock(_mutex);
        // If job 1 posts job 2 while running, the counts stand at 2 posted and 1 finished, and the
        // wait goes on. Calling this from a job would never return, as that job is itself
        // unfinished.
        _idle.wait(lock, [&] { return _finished >= _posted; });
    }

    bool IsWorker() const {
        std::lock_guard lock(_mutex);
        // Before the first post the thread has the default id, which matches no running thread.
        return std::this_thread::get_id() == _thread.get_id();
    }

    void PostToMain(std::function<void()> job) {
        std::lock_guard lock(_mutex);
        _mainJobs.push_back(std::move(job));
    }

    int RunMain() {
        std::unique_lock lock(_mutex);
        if (_mainJobs.empty()) return 0; // most frames: even an empty deque would allocate
        std::deque<std::function<void()>> jobs;
        // Callbacks queued while these run land in the emptied queue and wait for the next call.
        jobs.swap(_mainJobs);
        lock.unlock();
        for (auto& job : jobs)
            job();
        return static_cast<int>(jobs.size());
    }

private:
    void Run() {
        std::unique_lock lock(_mutex);
        while (true) {
            _wake.wait(lock, [&] { return _stopping || !_jobs.empty(); });
            // Woken with nothing queued means stopping.
            if (_jobs.empty()) return;
            auto job = std::move(_jobs.front());
            _jobs.pop_front();
            lock.unlock();
            job();
            lock.lock();
            ++_finished;
            _idle.notify_all();
        }
    }

    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::deque<std::function<void()>> _jobs;
    std::deque<std::function<void()>> _mainJobs;
    std::thread _thread;
    bool _stopping = false;
    long _posted = 0;
    long _finished = 0;
};

Worker& TheWorker() {
    static Worker worker;
    return worker;
}

} // namespace

void SdkThread::Post(std::function<void()> job) { TheWorker().Post(std::move(job)); }
void SdkThread::PostToMainThread(std::function<void()> job) { TheWorker().PostToMain(std::move(job)); }
int SdkThread::RunMainThreadCallbacks() { return TheWorker().RunMain(); }
bool SdkThread::IsSdkThread() { return TheWorker().IsWorker(); }
void SdkThread::Drain() { TheWorker().Drain(); }

} // namespace device
