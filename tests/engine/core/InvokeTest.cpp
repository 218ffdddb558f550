/*
 * Steps an engine frame by frame and checks when calls queued by name run, how long they live and
 * which names are accepted. The invoker queues its one call from its first Update and writes its
 * callbacks to the shared Journal, so a test reads the order of Update, delayed calls and
 * LateUpdate from the strings there. Tests set the method, delay or invokeOnce before the first
 * step, because that step reads them.
 */
#include <gtest/gtest.h>

#include "TestComponents.h"
#include "support/EngineTest.h"

using namespace engine;
using nauro::test::Journal;
using nauro::test::Recorder;

namespace {

class InvokerComponent : public Component {
    NAURO_TYPE(InvokerComponent, Component)
public:
    std::string method = "Fire";
    float delay = 0.0f;
    bool invokeOnce = true;
    int fired = 0;
    int64_t firedFrame = -1;
    void Fire() {
        ++fired;
        firedFrame = Time::frameCount;
        Journal().push_back("fire");
    }
    // Makes its request while the delayed calls are being run, so the journal shows whether a zero
    // delay joins the running pass or the next one.
    void FireAgainAtZero() {
        Journal().push_back("again");
        Invoke("Fire", 0.0f);
    }
    // Update is left out on purpose of this table: the unknown-name test relies on it being a real
    // member that Invoke can't find.
    static void Describe(TypeBuilder<InvokerComponent>& t) {
        t.Method("Fire", &InvokerComponent::Fire);
        t.Method("FireAgainAtZero", &InvokerComponent::FireAgainAtZero);
    }

protected:
    void Update() override {
        Journal().push_back("update");
        if (invokeOnce) {
            invokeOnce = false;
            Invoke(method, delay);
        }
    }
    void LateUpdate() override { Journal().push_back("late"); }
};

class Invokes : public nauro::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Journal().clear();
        invoker = GameObject::Create("Invoker")->AddComponent<InvokerComponent>();
    }
    InvokerComponent* invoker = nullptr;
};

TEST_F(Invokes, AZeroDelayMadeDuringUpdateFiresInThatFramesDelayedCallPass) {
    StepFrames(1);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"update", "fire", "late"}));
}

TEST_F(Invokes, AZeroDelayMadeInsideTheDelayedCallPassFiresInTheNextPass) {
    invoker->method = "FireAgainAtZero";
    StepFrames(2);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"update", "again", "late", "update", "fire", "late"}));
}

TEST_F(Invokes, ADelayCountsGameTime) {
    invoker->delay = 1.0f;
    StepSeconds(0.9f);
    EXPECT_EQ(invoker->fired, 0);
    Time::timeScale = 0.0f;
    StepSeconds(5.0f);
    EXPECT_EQ(invoker->fired, 0);
    Time::timeScale = 1.0f;
    // The running total is now about 1.1 s against a delay of 1 s; the 5 s at time scale 0 added
    // nothing.
    StepSeconds(0.2f);
    EXPECT_EQ(invoker->fired, 1);
}

TEST_F(Invokes, DelayedCallsSurviveDeactivationAndDieWithTheirComponent) {
    invoker->delay = 0.5f;
    StepFrames(1);
    invoker->GetGameObject().SetActive(false);
    EXPECT_TRUE(invoker->IsInvoking("Fire"));
    StepSeconds(1.0f);
    EXPECT_EQ(invoker->fired, 1);

    auto* second = GameObject::Create("Second")->AddComponent<InvokerComponent>();
    second->delay = 0.5f;
    StepFrames(1);
    Destroy(&second->GetGameObject());
    StepSeconds(1.0f); // must not call into a destroyed component
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "fire"), 1);
}

TEST_F(Invokes, CancelInvokeAndInvokeRepeating) {
    invoker->invokeOnce = false;
    invoker->InvokeRepeating("Fire", 0.1f, 0.25f);
    StepSeconds(1.0f);
    EXPECT_EQ(invoker->fired, 4); // 0.1, 0.35, 0.6, 0.85
    invoker->CancelInvoke("Fire");
    EXPECT_FALSE(invoker->IsInvoking("Fire"));
    StepSeconds(1.0f);
    // The next repeat would have been due at 1.1 s, so a call that outlived the cancel would show
    // here.
    EXPECT_EQ(invoker->fired, 4);
}

TEST_F(Invokes, OnlyRegisteredMethodsCanBeInvokedAndAnUnknownNameIsALoggedError) {
    invoker->method = "Update";
    StepFrames(2);
    EXPECT_EQ(invoker->fired, 0);
    EXPECT_TRUE(log.Contains(LogType::Error, "InvokerComponent.Update"));
}

TEST_F(Invokes, SendMessageReachesEveryComponentThatRegistersTheMethod) {
    GameObject* go = GameObject::Create("Target");
    go->AddComponent<Recorder>()->label = "A";
    go->AddComponent<Recorder>()->label = "B";
    // Drops what the recorders logged while being added to an active object, leaving only the
    // message calls to compare.
    Journal().clear();
    go->SendMessage("Count", Value(7));
    EXPECT_EQ(Journal(), (std::vector<std::string>{"A.Count7", "B.Count7"}));
    go->SendMessage("NoSuchMethod");
    EXPECT_TRUE(log.Contains(LogType::Error, "NoSuchMethod has no receiver"));
}

} // namespace
