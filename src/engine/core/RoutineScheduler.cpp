#include "engine/core/RoutineScheduler.h"

#include <array>
#include <exception>
#include <new>

#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace engine {
namespace detail {
namespace {
// Coroutine frames are recycled by size class so that a warm start allocates nothing.
constexpr std::size_t kFrameGranule = 64;
constexpr std::size_t kFrameClasses = 64; // frames up to 4 KiB are pooled
// Frees the pooled frames at exit, so that leak checkers see nothing left behind.
struct FrameLists {
    std::array<std::vector<void*>, kFrameClasses> lists;
    ~FrameLists() {
        for (auto& list : lists)
            for (void* p : list)
                ::operator delete(p);
    }
};
std::array<std::vector<void*>, kFrameClasses>& FramePool() {
    static FrameLists pool;
    return pool.lists;
}
} // namespace
namespace {
// What a routine stepped outside the scheduler writes to; nothing reads it.
RoutineContext g_orphanContext;
} // namespace
RoutineContext* g_currentContext = &g_orphanContext;

void* AllocateRoutineFrame(std::size_t size) {
    const std::size_t cls = (size + kFrameGranule - 1) / kFrameGranule;
    if (cls < kFrameClasses) {
        auto& list = FramePool()[cls];
        if (!list.empty()) {
            void* p = list.back();
            list.pop_back();
            return p;
        }
        return ::operator new(cls* kFrameGranule);
    }
    return ::operator new(size);
}

void FreeRoutineFrame(void* p, std::size_t size) {
    const std::size_t cls = (size + kFrameGranule - 1) / kFrameGranule;
    if (cls < kFrameClasses) {
        FramePool()[cls].push_back(p);
        return;
    }
    ::operator delete(p);
}

void EndOfFrameWait::await_suspend(std::coroutine_handle<>) const noexcept {
    auto& w = CurrentWait();
    w.kind = WaitKind::EndOfFrame;
}
} // namespace detail

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Debug::LogError(std::string("A routine stopped on an exception: ") + e.what());
    } catch (...) {
        Debug::LogError("A routine stopped on an unknown exception.");
    }
}

bool RoutineHandle::IsRunning() const { return Engine::HasCurrent() && Engine::Current().Routines().IsRunning(*this); }

RoutineScheduler::RoutineScheduler() {
    _active.reserve(256);
    _sweepScratch.reserve(256);
}

RoutineScheduler::~RoutineScheduler() { Clear(); }

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    if (routine.Done()) return {};
    uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = static_cast<uint32_t>(_records.size());
        _records.emplace_back().index = index;
    }
    Record& r = _records[index];
    r.root = std::move(routine);
    r.context.top = r.root.Handle();
    r.owner = &owner;
    r.ownerSlot = owner.ObjectSlotIndex();
    r.ownerGeneration = owner.ObjectGeneration();
    r.context.wait = {};
    r.inUse = true;
    r.dead = false;
    ++owner._routineCount;
    _active.push_back(&r);
    const RoutineHandle handle{index, r.generation};
    Resume(r);
    return handle;
}

void RoutineScheduler::Resume(Record& r) {
    Record* previous = current;
    detail::RoutineContext* previousContext = detail::g_currentContext;
    current = &r;
    detail::g_currentContext = &r.context;
    r.running = true;
    // What the scheduler reads first; every awaitable writes the rest of what its kind needs, and the routine's
    // last step writes Done.
    r.context.wait.kind = detail::WaitKind::Frame;
    r.context.wait.frame = 0;
    r.context.top.resume();
    r.running = false;
    current = previous;
    detail::g_currentContext = previousContext;
    if (r.context.wait.kind == detail::WaitKind::Done) [[unlikely]]
        Kill(r);
    else if (r.context.wait.kind == detail::WaitKind::EndOfFrame)
        ++_endOfFrameWaiters;
}

void RoutineScheduler::Kill(Record& r) {
    if (r.dead) return;
    r.dead = true;
    _needsSweep = true;
    if (detail::SlotAlive(r.ownerSlot, r.ownerGeneration)) --r.owner->_routineCount;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!IsRunning(handle)) return;
    Kill(_records[handle.index]);
    if (_passDepth == 0 && !current) Sweep();
}

void RoutineScheduler::StopAll(const Component& owner) {
    if (owner._routineCount <= 0) return;
    for (Record* record : _active) {
        Record& r = *record;
        if (!r.dead && r.owner == &owner && r.ownerSlot == owner.ObjectSlotIndex()) Kill(r);
    }
    if (_passDepth == 0 && !current) Sweep();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    if (handle.index >= _records.size()) return false;
    const Record& r = _records[handle.index];
    return r.inUse && !r.dead && r.generation == handle.generation;
}

template <class Ready>
void RoutineScheduler::Pass(Ready ready) {
    ++_passDepth;
    const size_t count = _active.size();
    // Records and coroutine frames lie apart: ask for those a few steps ahead while this one runs. Routines
    // started during the pass are added behind `count` and may move the list, so it is read again each step.
    constexpr size_t kAhead = 4;
    Record* const* active = _active.data();
    for (size_t i = 0; i < count && i < kAhead; ++i)
        __builtin_prefetch(active[i]);
    for (size_t i = 0; i < count; ++i) {
        active = _active.data();
        if (i + kAhead < count) __builtin_prefetch(active[i + kAhead]);
        if (i + 1 < count) __builtin_prefetch(active[i + 1]->context.top.address());
        Record& r = *active[i];
        if (r.dead || r.running) continue;
        if (!detail::SlotAlive(r.ownerSlot, r.ownerGeneration)) {
            Kill(r);
            continue;
        }
        if (ready(r.context.wait)) Resume(r);
    }
    --_passDepth;
    if (_passDepth == 0 && _needsSweep) Sweep();
}

void RoutineScheduler::RunFramePass() {
    const int64_t frame = Time::frameCount;
    const double now = Time::timeAsDouble;
    const double real = Time::unscaledTimeAsDouble;
    Pass([&](const detail::RoutineWait& w) {
        if (frame < w.frame) return false;
        switch (w.kind) {
            case detail::WaitKind::Frame:
                return true;
            case detail::WaitKind::GameTime:
                return now >= w.time;
            case detail::WaitKind::Realtime:
                return real >= w.time;
            case detail::WaitKind::Predicate:
                return w.predicate(w.predicateState) != w.invert;
            case detail::WaitKind::EndOfFrame:
            case detail::WaitKind::Done:
                return false;
        }
        return false;
    });
}

void RoutineScheduler::RunEndOfFramePass() {
    // Most frames no routine waits for the end of the frame; then there is nothing to scan.
    if (_endOfFrameWaiters == 0) return;
    _endOfFrameWaiters = 0; // those that wait again are counted as they suspend
    Pass([](const detail::RoutineWait& w) { return w.kind == detail::WaitKind::EndOfFrame; });
}

void RoutineScheduler::Sweep() {
    if (current) return; // never destroy frames while one of them is on the stack
    _needsSweep = false;
    _sweepScratch.clear();
    for (Record* record : _active) {
        Record& r = *record;
        if (!r.dead) {
            _sweepScratch.push_back(record);
            continue;
        }
        r.root.Reset();
        r.context.top = {};
        r.inUse = false;
        r.dead = false;
        ++r.generation;
        _free.push_back(r.index);
    }
    _active.swap(_sweepScratch);
}

void RoutineScheduler::Clear() {
    for (Record* record : _active)
        record->root.Reset();
    _active.clear();
    _records.clear();
    _free.clear();
}

} // namespace engine
