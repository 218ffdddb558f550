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

    // What a frame pass reads of every routine comes first, on one cache line.
    struct alignas(64) Record {
        detail::RoutineContext context;
        uint32_t ownerSlot = 0;
        uint32_t ownerGeneration = 0;
        bool dead = false;
        bool running = false;
        bool inUse = false;
        Routine root;
        Component* owner = nullptr;
        uint32_t generation = 1;
        uint32_t index = 0;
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
    // The running routines in start order; records never move (a deque grows without moving them).
    std::vector<Record*> _active;
    std::vector<Record*> _sweepScratch;
    int _passDepth = 0;
    // Routines that suspended on EndOfFrame since the last end-of-frame pass (stopped ones included).
    uint32_t _endOfFrameWaiters = 0;
    bool _needsSweep = false;
};

} // namespace engine
