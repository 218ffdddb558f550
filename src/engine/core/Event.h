#pragma once
// Class-level multicast callbacks. Handlers run synchronously in the order added. A raise works on the list
// as it was when the raise began: a handler added during a raise is not called by it, and one removed during
// a raise is not called by it either. Add and remove swap an immutable list atomically, so a rare raise from
// another thread is safe; replaced lists are freed at the end of the frame, once no raise can still read them.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <new>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Component;
class Subscriptions;
using EventToken = uint64_t;

namespace detail {
void MarkMainThread();
// Frees replaced handler lists when no raise is running anywhere.
void ReclaimRetiredEvents();
void RetireEventMemory(void* p, void (*free)(void*));
extern std::atomic<int> g_offThreadRaises;
// An event that dies tells the subscriptions bound to it, so that they no longer try to leave it.
void ForgetEvent(Subscriptions& subscriptions, const void* event, EventToken token);
// This thread's raise state, read on every raise: how many raises are under way on it, and the main-thread
// mark it was given. MarkMainThread bumps g_mainThreadMark and stamps the calling thread with the new value, so
// a thread is the main one exactly while its stamp equals the mark: telling costs one compare, not a call. A
// function-local thread_local with a constant initialiser: no cross-file TLS wrapper.
struct ThreadRaiseState {
    int depth = 0;
    uint32_t mainMark = 0; // 0: never the main thread
};
inline ThreadRaiseState& RaiseState() {
    static thread_local ThreadRaiseState state;
    return state;
}
inline int& RaiseDepth() { return RaiseState().depth; }
extern std::atomic<uint32_t> g_mainThreadMark;
inline bool OnMainThread(const ThreadRaiseState& state) {
    return state.mainMark == g_mainThreadMark.load(std::memory_order_acquire);
}

// A raise on the main thread: only this thread's depth is counted.
struct MainRaiseGuard {
    int& depth;
    explicit MainRaiseGuard(ThreadRaiseState& state) : depth(state.depth) { ++depth; }
    ~MainRaiseGuard() { --depth; }
};
// A raise on another thread also tells every thread that a raise is under way, so that nothing it may read is
// freed meanwhile.
struct OffThreadRaiseGuard {
    MainRaiseGuard own;
    explicit OffThreadRaiseGuard(ThreadRaiseState& state) : own(state) {
        g_offThreadRaises.fetch_add(1, std::memory_order_seq_cst);
    }
    ~OffThreadRaiseGuard() { g_offThreadRaises.fetch_sub(1, std::memory_order_seq_cst); }
};
} // namespace detail

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    // A member event may die inside one of its own handlers (its owner destroyed there): the running raise
    // still walks the list, so it is retired like a replaced one, and no later handler of it is called.
    ~Event() {
        const List* list = _list.load();
        if (!list) return;
        for (const Entry& e : list->Entries()) {
            e.callable->removed.store(true);
            if (e.subscriber) detail::ForgetEvent(*e.subscriber, this, e.token);
        }
        list->stale.store(true);
        if (detail::RaiseDepth() == 0 && detail::g_offThreadRaises.load() == 0) {
            for (const Entry& e : list->Entries())
                e.callable->destroy(e.callable);
            List::Free(const_cast<List*>(list));
            return;
        }
        for (const Entry& e : list->Entries())
            detail::RetireEventMemory(e.callable, e.callable->destroy);
        detail::RetireEventMemory(const_cast<List*>(list), &List::Free);
    }

    // Any callable taking the event's arguments; a lambda is called directly, without a std::function.
    template <class F>
    EventToken Add(F&& handler) {
        return Add(std::forward<F>(handler), nullptr);
    }

    void Remove(EventToken token) {
        std::lock_guard lock(_writeMutex);
        const List* old = _list.load();
        if (!old) return;
        const std::span<const Entry> entries = old->Entries();
        const auto at =
            std::find_if(entries.begin(), entries.end(), [token](const Entry& e) { return e.token == token; });
        if (at == entries.end()) return;
        Callable* removed = at->callable;
        List* next = nullptr;
        if (entries.size() > 1) {
            next = List::Make(entries.size() - 1);
            Entry* out = next->Data();
            out = std::copy(entries.begin(), at, out);
            std::copy(at + 1, entries.end(), out);
        }
        removed->removed.store(true);
        Swap(old, next);
        detail::RetireEventMemory(removed, removed->destroy);
    }

    bool HasListeners() const { return _list.load(std::memory_order_acquire) != nullptr; }

    void Raise(const Args&... args) const {
        detail::ThreadRaiseState& state = detail::RaiseState();
        if (!detail::OnMainThread(state)) [[unlikely]] {
            RaiseOffThread(state, args...);
            return;
        }
        const detail::MainRaiseGuard guard(state);
        CallAll(args...);
    }

    // Calls only the newest handler (the one event whose newest listener alone answers, such as the back key).
    void RaiseLast(const Args&... args) const {
        detail::ThreadRaiseState& state = detail::RaiseState();
        if (!detail::OnMainThread(state)) [[unlikely]] {
            const detail::OffThreadRaiseGuard guard(state);
            CallLast(args...);
            return;
        }
        const detail::MainRaiseGuard guard(state);
        CallLast(args...);
    }

    size_t ListenerCount() const {
        const List* list = _list.load(std::memory_order_acquire);
        return list ? list->count : 0;
    }

    // Removes every handler (used by tests and teardown).
    void Clear() {
        std::lock_guard lock(_writeMutex);
        const List* old = _list.load();
        if (!old) return;
        for (const Entry& e : old->Entries()) {
            e.callable->removed.store(true);
            detail::RetireEventMemory(e.callable, e.callable->destroy);
        }
        Swap(old, nullptr);
    }

private:
    friend class Subscriptions;

    [[gnu::noinline, gnu::cold]] void RaiseOffThread(detail::ThreadRaiseState& state, const Args&... args) const {
        const detail::OffThreadRaiseGuard guard(state);
        CallAll(args...);
    }
    void CallAll(const Args&... args) const {
        const List* list = _list.load(std::memory_order_acquire);
        if (!list) return;
        // A list that is still the current one has no removed handler: only a replaced list (a handler added
        // or removed during this raise) needs each handler's own flag looked at.
        const Entry* entries = list->Data();
        for (uint32_t i = 0, n = list->count; i < n; ++i) {
            const Entry& e = entries[i];
            if (list->stale.load(std::memory_order_relaxed) && e.callable->removed.load(std::memory_order_relaxed))
                [[unlikely]]
                continue;
            e.call(e.callable, args...);
        }
    }
    void CallLast(const Args&... args) const {
        const List* list = _list.load(std::memory_order_acquire);
        if (!list) return;
        const std::span<const Entry> entries = list->Entries();
        for (auto it = entries.rbegin(); it != entries.rend(); ++it)
            if (!it->callable->removed.load(std::memory_order_relaxed)) {
                it->call(it->callable, args...);
                return;
            }
    }
    // One handler, held on the heap for as long as any list may still call it. The lists themselves are flat
    // arrays of entries, so a raise walks them without chasing a pointer per handler to find what to call.
    struct Callable {
        std::atomic<bool> removed{false};
        void (*destroy)(void*);
    };
    template <class F>
    struct Holder : Callable {
        F fn;
        explicit Holder(F f) : fn(std::move(f)) {
            this->destroy = [](void* p) { delete static_cast<Holder*>(p); };
        }
    };
    struct Entry {
        void (*call)(Callable*, const Args&...);
        Callable* callable;
        EventToken token;
        Subscriptions* subscriber;
    };

    template <class F>
    EventToken Add(F&& handler, Subscriptions* subscriber) {
        using Fn = std::decay_t<F>;
        auto* holder = new Holder<Fn>(Fn(std::forward<F>(handler)));
        const auto call = [](Callable* c, const Args&... args) { static_cast<Holder<Fn>*>(c)->fn(args...); };
        std::lock_guard lock(_writeMutex);
        const List* old = _list.load();
        const size_t count = old ? old->count : 0;
        List* next = List::Make(count + 1);
        if (old) std::copy(old->Data(), old->Data() + count, next->Data());
        const EventToken token = ++_nextToken;
        next->Data()[count] = Entry{call, holder, token, subscriber};
        Swap(old, next);
        return token;
    }
    // An immutable array of entries, allocated with its header; `stale` is set once a newer list replaces it.
    struct List {
        mutable std::atomic<bool> stale{false};
        uint32_t count = 0;

        static List* Make(size_t count) {
            static_assert(sizeof(List) % alignof(Entry) == 0 && std::is_trivially_copyable_v<Entry>);
            List* list = new (::operator new(sizeof(List) + count * sizeof(Entry))) List;
            list->count = static_cast<uint32_t>(count);
            return list;
        }
        static void Free(void* p) {
            static_cast<List*>(p)->~List();
            ::operator delete(p);
        }
        Entry* Data() { return reinterpret_cast<Entry*>(this + 1); }
        const Entry* Data() const { return reinterpret_cast<const Entry*>(this + 1); }
        std::span<const Entry> Entries() const { return {Data(), count}; }
    };

    void Swap(const List* old, const List* next) {
        _list.store(next, std::memory_order_seq_cst);
        if (old) {
            old->stale.store(true, std::memory_order_seq_cst);
            detail::RetireEventMemory(const_cast<List*>(old), &List::Free);
        }
    }

    std::atomic<const List*> _list{nullptr};
    std::mutex _writeMutex;
    EventToken _nextToken = 0;
};

// The subscriptions of one component. `Add` binds a handler; `Clear` removes them all. Made with an owner
// (`Subscriptions _subs{this};`), it also clears itself when that component is disabled; it always clears
// itself when destroyed, so no handler outlives its object. It may outlive an event it is bound to (a member
// event of a destroyed component): that event tells it when it dies.
class Subscriptions {
public:
    Subscriptions() = default;
    explicit Subscriptions(Component* owner);
    Subscriptions(const Subscriptions&) = delete;
    Subscriptions& operator=(const Subscriptions&) = delete;
    ~Subscriptions();

    template <class... A, class S, class C, class... P>
    void Add(Event<A...>& event, S* self, void (C::*handler)(P...)) {
        static_assert(std::is_base_of_v<C, S>, "The handler must belong to the subscriber.");
        Add(event, [self, handler](const A&... args) { (self->*handler)(args...); });
    }

    template <class... A, class F>
    void Add(Event<A...>& event, F&& handler) {
        const EventToken token = event.Add(std::forward<F>(handler), this);
        _entries.push_back(
            Entry{&event, token, [](void* e, EventToken t) { static_cast<Event<A...>*>(e)->Remove(t); }});
    }

    void Clear();
    bool Empty() const { return _entries.empty(); }

private:
    friend class Component;
    friend void detail::ForgetEvent(Subscriptions&, const void*, EventToken);
    struct Entry {
        void* event;
        EventToken token;
        void (*remove)(void*, EventToken);
    };
    std::vector<Entry> _entries;
    Component* _owner = nullptr;
};

} // namespace engine
