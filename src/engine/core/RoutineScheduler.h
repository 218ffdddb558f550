#pragma once
// Steps the routines of all components; owned by the engine.
#include <deque>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();

    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Component& owner);
    bool IsRunning(RoutineHandle handle) const;

    // Resumes routines waiting for frames, game or real time, or a condition.
    void RunFramePass();
    // Resumes routines waiting for the end of the frame.
    void RunEndOfFramePass();
    // Destroys every routine (engine shutdown).
    void Clear();

    size_t ActiveCount() const { return _active.size(); }

    struct Record {
        Routine root;
        std::coroutine_handle<> top;
        Component* owner = nullptr;
        uint32_t ownerSlot = 0;
        uint32_t ownerGeneration = 0;
        detail::RoutineWait wait;
        uint32_t generation = 1;
        bool inUse = false;
        bool dead = false;
        bool running = false;
    };
    Record* current = nullptr;

private:
    void Resume(Record& record);
    void Kill(Record& record);
    void Sweep();
    template <class Ready>
    void Pass(Ready ready);

    std::deque<Record> _records;
    std::vector<uint32_t> _free;
    std::vector<uint32_t> _active;
    std::vector<uint32_t> _sweepScratch;
    int _passDepth = 0;
    // Routines that suspended on EndOfFrame since the last end-of-frame pass (stopped ones included).
    uint32_t _endOfFrameWaiters = 0;
    bool _needsSweep = false;
};

} // namespace engine
