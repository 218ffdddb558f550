#pragma once
// Class-level multicast callbacks. Handlers run synchronously in the order added. A raise works on the list
// as it was when the raise began: a handler added during a raise is not called by it, and one removed during
// a raise is not called by it either. Add and remove swap an immutable list atomically, so a rare raise from
// another thread is safe; replaced lists are freed at the end of the frame, once no raise can still read them.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {

class Component;
class Subscriptions;
using EventToken = uint64_t;

namespace detail {
void MarkMainThread();
bool OnMainThread();
// Frees replaced handler lists when no raise is running anywhere.
void ReclaimRetiredEvents();
void RetireEventMemory(void* p, void (*free)(void*));
extern std::atomic<int> g_offThreadRaises;
// An event that dies tells the subscriptions bound to it, so that they no longer try to leave it.
void ForgetEvent(Subscriptions& subscriptions, const void* event, EventToken token);
// Raises under way on this thread (a function-local thread_local: no cross-file TLS wrapper on the hot path).
inline int& RaiseDepth() {
    static thread_local int depth = 0;
    return depth;
}

struct RaiseGuard {
    bool offThread;
    RaiseGuard() : offThread(!OnMainThread()) {
        if (offThread) g_offThreadRaises.fetch_add(1, std::memory_order_seq_cst);
        ++RaiseDepth();
    }
    ~RaiseGuard() {
        --RaiseDepth();
        if (offThread) g_offThreadRaises.fetch_sub(1, std::memory_order_seq_cst);
    }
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
        for (Node* n : list->nodes) {
            n->removed.store(true);
            if (n->subscriber) detail::ForgetEvent(*n->subscriber, this, n->token);
        }
        if (detail::RaiseDepth() == 0 && detail::g_offThreadRaises.load() == 0) {
            for (Node* n : list->nodes)
                delete n;
            delete list;
            return;
        }
        for (Node* n : list->nodes)
            detail::RetireEventMemory(n, [](void* p) { delete static_cast<Node*>(p); });
        detail::RetireEventMemory(const_cast<List*>(list), [](void* p) { delete static_cast<List*>(p); });
    }

    EventToken Add(Handler handler) { return Add(std::move(handler), nullptr); }

    void Remove(EventToken token) {
        std::lock_guard lock(_writeMutex);
        const List* old = _list.load();
        if (!old) return;
        Node* removed = nullptr;
        auto* next = new List;
        next->nodes.reserve(old->nodes.size());
        for (Node* n : old->nodes) {
            if (n->token == token && !removed)
                removed = n;
            else
                next->nodes.push_back(n);
        }
        if (!removed) {
            delete next;
            return;
        }
        removed->removed.store(true);
        Swap(old, next->nodes.empty() ? (delete next, nullptr) : next);
        detail::RetireEventMemory(removed, [](void* p) { delete static_cast<Node*>(p); });
    }

    bool HasListeners() const { return _list.load(std::memory_order_acquire) != nullptr; }

    void Raise(const Args&... args) const {
        detail::RaiseGuard guard;
        const List* list = _list.load(std::memory_order_acquire);
        if (!list) return;
        for (Node* n : list->nodes)
            if (!n->removed.load(std::memory_order_relaxed)) n->handler(args...);
    }

    // Calls only the newest handler (the one event whose newest listener alone answers, such as the back key).
    void RaiseLast(const Args&... args) const {
        detail::RaiseGuard guard;
        const List* list = _list.load(std::memory_order_acquire);
        if (!list) return;
        for (auto it = list->nodes.rbegin(); it != list->nodes.rend(); ++it)
            if (!(*it)->removed.load(std::memory_order_relaxed)) {
                (*it)->handler(args...);
                return;
            }
    }

    size_t ListenerCount() const {
        const List* list = _list.load(std::memory_order_acquire);
        return list ? list->nodes.size() : 0;
    }

    // Removes every handler (used by tests and teardown).
    void Clear() {
        std::lock_guard lock(_writeMutex);
        const List* old = _list.load();
        if (!old) return;
        for (Node* n : old->nodes) {
            n->removed.store(true);
            detail::RetireEventMemory(n, [](void* p) { delete static_cast<Node*>(p); });
        }
        Swap(old, nullptr);
    }

private:
    friend class Subscriptions;
    struct Node {
        Handler handler;
        EventToken token;
        std::atomic<bool> removed;
        Subscriptions* subscriber;
    };

    EventToken Add(Handler handler, Subscriptions* subscriber) {
        std::lock_guard lock(_writeMutex);
        Node* node = new Node{std::move(handler), ++_nextToken, {false}, subscriber};
        const List* old = _list.load();
        auto* next = new List;
        if (old) next->nodes = old->nodes;
        next->nodes.push_back(node);
        Swap(old, next);
        return node->token;
    }
    struct List {
        std::vector<Node*> nodes;
    };

    void Swap(const List* old, const List* next) {
        _list.store(next, std::memory_order_seq_cst);
        if (old) detail::RetireEventMemory(const_cast<List*>(old), [](void* p) { delete static_cast<List*>(p); });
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
        const EventToken token = event.Add(typename Event<A...>::Handler(std::forward<F>(handler)), this);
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
