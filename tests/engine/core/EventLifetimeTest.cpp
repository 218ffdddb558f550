// Member events die with their components, possibly while a subscription to them lives on, or inside one of
// their own handlers.
#include <gtest/gtest.h>

#include "engine/core/Event.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class Dart : public Component {
    NAURO_TYPE(Dart, Component)
public:
    Event<int> EventBulletDestroyed;
};

class EventLifetime : public nauro::test::EngineTest {};

TEST_F(EventLifetime, ASubscriptionOutlivesTheMemberEventItIsBoundTo) {
    auto* bullet = GameObject::Create("Bullet")->AddComponent<Dart>();
    Subscriptions subs;
    int calls = 0;
    subs.Add(bullet->EventBulletDestroyed, [&](int) { ++calls; });
    bullet->EventBulletDestroyed.Raise(1);
    DestroyImmediate(&bullet->GetGameObject());
    // The event is gone: clearing must not reach into it.
    subs.Clear();
    EXPECT_TRUE(subs.Empty());
    // And the subscriptions go on working with other events.
    auto* other = GameObject::Create("Other")->AddComponent<Dart>();
    subs.Add(other->EventBulletDestroyed, [&](int) { ++calls; });
    other->EventBulletDestroyed.Raise(2);
    EXPECT_EQ(calls, 2);
    subs.Clear();
    EXPECT_FALSE(other->EventBulletDestroyed.HasListeners());
}

TEST_F(EventLifetime, DestroyingTheOwnerInsideItsOwnHandlerEndsTheRaiseSafely) {
    auto* bullet = GameObject::Create("Bullet")->AddComponent<Dart>();
    const Ref<Dart> alive(bullet);
    Subscriptions subs;
    std::vector<std::string> calls;
    subs.Add(bullet->EventBulletDestroyed, [&](int) {
        calls.push_back("first");
        DestroyImmediate(&alive->GetGameObject());
    });
    subs.Add(bullet->EventBulletDestroyed, [&](int) { calls.push_back("second, of a dead owner"); });
    bullet->EventBulletDestroyed.Raise(3);
    EXPECT_FALSE(alive);
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
    StepFrames(1); // the retired list is freed at the end of the frame
    subs.Clear();
}

} // namespace
