/*
 * Gives components their memory and links them to the engine that runs them. Memory comes from
 * per-size pools shared by all threads under one mutex. Enabling, routines and delayed calls are
 * checked here against the component's own state, then handed to the current engine, which does
 * the work; a routine or delayed call that cannot start is logged as an error instead.
 */
#include "engine/core/Component.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <new>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"

namespace engine {

namespace {
// Blocks of one size class are cut from chunks in order and recycled through a free list, so components made
// one after another (a spawned ghost's, the next ghost's) share chunks with those of their own size.
constexpr std::size_t kGranule = 16;
constexpr std::size_t kMaxPooled = 2048;
constexpr std::size_t kChunkBytes = 16 * 1024;
struct ComponentPools {
    struct FreeBlock {
        FreeBlock* next;
    };
    std::mutex mutex;
    // Indexed by size in granules, from 1 to 128 for pooled sizes; the extra element makes index
    // 128 (2048 / 16) valid.
    std::array<FreeBlock*, kMaxPooled / kGranule + 1> free{};
    std::array<char*, kMaxPooled / kGranule + 1> cursor{}, end{};
    std::vector<void*> chunks;
};
// Never destroyed: a component may outlive static destruction (one held by a static), and its memory must
// still be there to be given back.
ComponentPools& Pools() {
    static ComponentPools* const pools = new ComponentPools;
    return *pools;
}
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false; // the sanitizer sees each component as its own allocation
#else
constexpr bool kPooled = true;
#endif
} // namespace

void* Component::operator new(std::size_t size) {
    // Rounds up to whole granules: 100 bytes gives (100 + 15) / 16 = class 7, a block of 112
    // bytes.
    const std::size_t cls = (size + kGranule - 1) / kGranule;
    if (!kPooled || size > kMaxPooled) return ::operator new(size);
    ComponentPools& pools = Pools();
    const std::lock_guard lock(pools.mutex);
    if (ComponentPools::FreeBlock* block = pools.free[cls]) {
        pools.free[cls] = block->next;
        return block;
    }
    const std::size_t bytes = cls * kGranule;
    if (pools.cursor[cls] == nullptr || pools.end[cls] - pools.cursor[cls] < static_cast<std::ptrdiff_t>(bytes)) {
        // A whole number of blocks, so a chunk is used up exactly: for 112-byte blocks 16384 / 112
        // = 146 blocks, or 16352 bytes.
        const std::size_t chunk = std::max(kChunkBytes / bytes, std::size_t{1}) * bytes;
        pools.chunks.push_back(::operator new(chunk));
        pools.cursor[cls] = static_cast<char*>(pools.chunks.back());
        pools.end[cls] = pools.cursor[cls] + chunk;
    }
    void* p = pools.cursor[cls];
    pools.cursor[cls] += bytes;
    return p;
}

void Component::operator delete(void* p, std::size_t size) noexcept {
    if (!p) return;
    // Has to make the same choice as operator new, or a block would go back to the wrong
    // allocator. The size matches because the virtual destructor passes that of the real type.
    if (!kPooled || size > kMaxPooled) {
        ::operator delete(p);
        return;
    }
    const std::size_t cls = (size + kGranule - 1) / kGranule;
    ComponentPools& pools = Pools();
    const std::lock_guard lock(pools.mutex);
    // The freed block itself stores the list link, so the list needs no memory of its own. Blocks
    // return only to their own class, and the last one freed is the first reused.
    auto* block = static_cast<ComponentPools::FreeBlock*>(p);
    block->next = pools.free[cls];
    pools.free[cls] = block;
}

// Leaves the search index and clears the owner in each registered Subscriptions, so that none
// keeps a pointer to freed memory.
Component::~Component() {
    detail::ComponentIndex::Remove(*this);
    for (Subscriptions* s : _autoSubscriptions)
        s->_owner = nullptr;
}

const std::string& Component::GetName() const { return _gameObject->name; }

bool Component::CompareTag(std::string_view tag) const { return _gameObject->CompareTag(tag); }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // On an inactive object, or one still being constructed, only the flag changes. Otherwise the
    // engine is called, and only if the component is not yet in the wanted state.
    if (!_gameObject || !_gameObject->IsActiveInHierarchy() || _gameObject->_constructing) return;
    if (enabled && !_activeAndEnabled)
        Engine::Current().EnableComponent(*this);
    else if (!enabled && _activeAndEnabled)
        Engine::Current().DisableComponent(*this);
}

// Only the object's activity counts, so a disabled component on an active object can still start
// routines. On failure the caller gets an empty handle.
RoutineHandle Component::StartRoutine(Routine routine) {
    if (!_gameObject || !_gameObject->IsActiveInHierarchy()) {
        Debug::LogError("Routine couldn't be started because the game object '" + GetName() + "' is inactive!");
        return {};
    }
    return Engine::Current().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
    Engine::Current().Routines().Stop(handle);
    // Clears the caller's own handle, so it no longer refers to the stopped routine.
    handle = {};
}

void Component::StopAllRoutines() { Engine::Current().Routines().StopAll(*this); }

// The negative repeat rate marks a call that happens once.
void Component::Invoke(std::string_view method, float delay) { InvokeRepeating(method, delay, -1.0f); }

void Component::InvokeRepeating(std::string_view method, float delay, float repeatRate) {
    // Looked up on the real type now, so an unknown name is reported at this call and not after
    // the delay.
    const MethodInfo* m = GetType().FindMethod(method);
    if (!m) {
        Debug::LogError("ERROR: Trying to Invoke method " + GetType().name + "." + std::string(method) +
                        " which is not registered for calls by name.");
        return;
    }
    Engine::Current().AddInvoke(*this, *m, method, delay, repeatRate);
}

void Component::CancelInvoke(std::string_view method) { Engine::Current().CancelInvokes(*this, method); }
void Component::CancelInvoke() { Engine::Current().CancelInvokes(*this, {}); }
bool Component::IsInvoking(std::string_view method) const { return Engine::Current().HasInvoke(*this, method); }
bool Component::IsInvoking() const { return Engine::Current().HasInvoke(*this, {}); }

namespace detail {
// Routines need a component as owner; for any other object the routine is dropped with an error.
void StartRoutineFromCall(Object& target, Routine routine) {
    if (auto* c = dynamic_cast<Component*>(&target))
        c->StartRoutine(std::move(routine));
    else
        Debug::LogError("A routine can only be started by name on a component.");
}
} // namespace detail

} // namespace engine
