/*
 * Checks the order in which an Event calls its handlers, what happens when its list changes during
 * a raise, and raising from a second thread. Add returns a token that Remove takes to find the
 * handler again; Subscriptions hold such ties for a component and drop them when it is disabled or
 * destroyed. Counters and lists captured by the handlers show a missed or extra call.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Event.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class Events : public nauro::test::EngineTest {};

TEST_F(Events, HandlersRunInTheOrderAdded) {
    Event<int> e;
    std::vector<int> seen;
    e.Add([&](int v) { seen.push_back(v * 1); });
    e.Add([&](int v) { seen.push_back(v * 10); });
    e.Raise(2);
    EXPECT_EQ(seen, (std::vector<int>{2, 20}));
}

TEST_F(Events, AHandlerAddedDuringARaiseIsNotCalledByIt) {
    Event<> e;
    int late = 0;
    e.Add([&] { e.Add([&] { ++late; }); });
    e.Raise();
    EXPECT_EQ(late, 0);
    // This raise calls the handler added by the first one and adds another, which must wait again;
    // late is therefore 1, not 2.
    e.Raise();
    EXPECT_EQ(late, 1);
}

TEST_F(Events, AHandlerRemovedDuringARaiseIsNotCalledByIt) {
    Event<> e;
    int second = 0;
    EventToken token = 0;
    // token is captured by reference and set after this handler is added, so by the time of the
    // raise it holds the second handler's token.
    e.Add([&] { e.Remove(token); });
    token = e.Add([&] { ++second; });
    e.Raise();
    EXPECT_EQ(second, 0);
    EXPECT_EQ(e.ListenerCount(), 1u);
}

TEST_F(Events, RaiseLastReachesOnlyTheNewestHandler) {
    Event<> e;
    std::vector<int> seen;
    e.Add([&] { seen.push_back(1); });
    const EventToken newest = e.Add([&] { seen.push_back(2); });
    e.RaiseLast();
    e.Remove(newest);
    e.RaiseLast();
    EXPECT_EQ(seen, (std::vector<int>{2, 1}));
    EXPECT_TRUE(e.HasListeners());
}

TEST_F(Events, RaisesFromAnotherThreadAreSafeWhileHandlersChange) {
    Event<int> e;
    std::atomic<int> total{0};
    e.Add([&](int v) { total += v; });
    std::thread raiser([&] {
        for (int i = 0; i < 20000; ++i)
            e.Raise(1);
    });
    for (int i = 0; i < 2000; ++i) {
        const EventToken t = e.Add([](int) {});
        e.Remove(t);
        if (i % 100 == 0) StepFrames(1); // frees replaced lists when no raise is running
    }
    // Joined before total is read and before e, which the thread uses, goes out of scope.
    raiser.join();
    EXPECT_EQ(total.load(), 20000);
}

class Listener : public Component {
    NAURO_TYPE(Listener, Component)
public:
    // Static, so it outlives any one component, and a handler left behind would point to a dead
    // Listener.
    static inline Event<int> EventSomething;
    Subscriptions subs{this};
    int heard = 0;
    void Handle(int v) { heard += v; }

protected:
    void OnEnable() override { subs.Add(EventSomething, this, &Listener::Handle); }
};

TEST_F(Events, SubscriptionsRemoveEverythingWhenTheirComponentIsDisabledOrDestroyed) {
    auto* l = GameObject::Create("L")->AddComponent<Listener>();
    Listener::EventSomething.Raise(1);
    EXPECT_EQ(l->heard, 1);
    l->SetEnabled(false);
    EXPECT_FALSE(Listener::EventSomething.HasListeners());
    Listener::EventSomething.Raise(1);
    EXPECT_EQ(l->heard, 1);
    l->SetEnabled(true);
    EXPECT_TRUE(Listener::EventSomething.HasListeners());
    DestroyImmediate(&l->GetGameObject());
    EXPECT_FALSE(Listener::EventSomething.HasListeners());
}

} // namespace
