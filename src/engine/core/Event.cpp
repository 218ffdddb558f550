#include "engine/core/Event.h"

#include "engine/core/Component.h"

namespace engine {
namespace detail {
std::atomic<int> g_offThreadRaises{0};

namespace {
struct Retired {
    void* p;
    void (*free)(void*);
};
std::mutex& RetiredMutex() {
    static std::mutex m;
    return m;
}
std::vector<Retired>& RetiredList() {
    static std::vector<Retired> list;
    return list;
}
} // namespace

std::atomic<uint32_t> g_mainThreadMark{1};

void MarkMainThread() {
    // The thread stamped before (if another) no longer matches the mark: it is off the main thread from now on.
    RaiseState().mainMark = g_mainThreadMark.fetch_add(1, std::memory_order_acq_rel) + 1;
}

void RetireEventMemory(void* p, void (*free)(void*)) {
    std::lock_guard lock(RetiredMutex());
    RetiredList().push_back({p, free});
}

void ForgetEvent(Subscriptions& subscriptions, const void* event, EventToken token) {
    for (auto& e : subscriptions._entries)
        if (e.event == event && e.token == token) e.event = nullptr;
}

void ReclaimRetiredEvents() {
    // Take the list before looking at the raise counts: anything in it was retired before the check, so a
    // raise that could still read it has announced itself by then.
    if (RaiseDepth() != 0) return;
    std::vector<Retired> list;
    {
        std::lock_guard lock(RetiredMutex());
        list.swap(RetiredList());
    }
    if (list.empty()) return;
    if (g_offThreadRaises.load(std::memory_order_seq_cst) != 0) {
        std::lock_guard lock(RetiredMutex());
        auto& pending = RetiredList();
        pending.insert(pending.end(), list.begin(), list.end());
        return;
    }
    for (const Retired& r : list)
        r.free(r.p);
}
} // namespace detail

Subscriptions::Subscriptions(Component* owner) : _owner(owner) {
    if (owner) owner->_autoSubscriptions.push_back(this);
}

Subscriptions::~Subscriptions() {
    Clear();
    if (_owner) std::erase(_owner->_autoSubscriptions, this);
}

void Subscriptions::Clear() {
    // One at a time from the back, so that an event dying meanwhile can still find and forget its entry.
    while (!_entries.empty()) {
        const Entry e = _entries.back();
        _entries.pop_back();
        if (e.event) e.remove(e.event, e.token);
    }
}

} // namespace engine
