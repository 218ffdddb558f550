// The behaviour-node base as the enemy drives it: ticking running nodes, automatic switch-off, reset, and the
// shut-down on death.
#include "game/behaviours/EnemyBehaviour.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "game/enemies/Enemy.h"
#include "support/EngineTest.h"

namespace {

// A node that counts its ticks and records its switches.
class CountingNode : public EnemyBehaviour {
    NAURO_TYPE(CountingNode, EnemyBehaviour)
public:
    int ticks = 0;
    std::vector<std::string>* journal = nullptr;
    std::vector<std::string>* tickOrder = nullptr;
    void BehaviourUpdate() override {
        ++ticks;
        if (tickOrder) tickOrder->push_back(Name);
        EnemyBehaviour::BehaviourUpdate();
    }
    void DisableBehaviour() override {
        EnemyBehaviour::DisableBehaviour();
        if (journal) journal->push_back("Disable:" + Name);
    }
    void ForceDisableBehaviour() override {
        if (journal) journal->push_back("Force:" + Name);
        EnemyBehaviour::ForceDisableBehaviour();
    }
};

class EnemyBehaviourTest : public nauro::test::EngineTest {
protected:
    // An enemy with two nodes, the second configured stopped.
    void Make(bool runDeadBehavioursOnKill = false, engine::AnimatorController* controller = nullptr) {
        auto* go = GameObject::Create("Ghost");
        go->SetActive(false);
        go->tag = Enemy::ENEMY_TAG;
        if (controller) go->AddComponent<engine::Animator>()->controller = controller;
        enemy = go->AddComponent<Enemy>();
        enemy->initHealth = 3;
        enemy->runDeadBehavioursOnKill = runDeadBehavioursOnKill;
        first = go->AddComponent<CountingNode>();
        first->Name = "First";
        first->journal = &journal;
        second = go->AddComponent<CountingNode>();
        second->Name = "Second";
        second->IsRunning = false;
        second->journal = &journal;
        go->SetActive(true);
    }

    Enemy* enemy = nullptr;
    CountingNode* first = nullptr;
    CountingNode* second = nullptr;
    std::vector<std::string> journal;
};

TEST_F(EnemyBehaviourTest, TheEnemyTicksOnlyRunningNodes) {
    Make();
    ASSERT_EQ(enemy->EnemyBehaviours().size(), 2u);
    EXPECT_EQ(first->GetEnemy(), enemy);
    StepFrames(3);
    EXPECT_EQ(first->ticks, 3);
    EXPECT_EQ(second->ticks, 0);
    second->EnableBehaviour();
    StepFrames(1);
    EXPECT_EQ(second->ticks, 1);
}

TEST_F(EnemyBehaviourTest, AutoDisableSwitchesANodeOffAfterItsTime) {
    Make();
    first->AutoDisableTime = 0.5f;
    first->EnableBehaviour();
    StepSeconds(0.4f);
    EXPECT_TRUE(first->IsRunning);
    StepSeconds(0.2f);
    EXPECT_FALSE(first->IsRunning);

    // Zero switches it off on its first tick after enabling.
    second->AutoDisableTime = 0.0f;
    second->EnableBehaviour();
    StepFrames(1);
    EXPECT_FALSE(second->IsRunning);
}

TEST_F(EnemyBehaviourTest, NodesTickInComponentOrderAndNotAfterDeath) {
    Make();
    std::vector<std::string> order;
    first->tickOrder = second->tickOrder = &order;
    second->EnableBehaviour();
    StepFrames(2);
    EXPECT_EQ(order, (std::vector<std::string>{"First", "Second", "First", "Second"}));
    enemy->Kill();
    order.clear();
    StepFrames(3);
    EXPECT_TRUE(order.empty());
}

// A node that, on its first tick, starts or stops another node of the same ghost.
class SwitchingNode : public CountingNode {
    NAURO_TYPE(SwitchingNode, CountingNode)
public:
    EnemyBehaviour* target = nullptr;
    bool start = true;
    void BehaviourUpdate() override {
        CountingNode::BehaviourUpdate();
        if (ticks == 1 && target) target->IsRunning = start;
    }
};

// The walk sees the starts and stops made during it exactly as a walk over every node would, also across more
// nodes than one word of running bits holds: a later node started runs at once, an earlier one from the next
// frame, a later node stopped misses this frame.
TEST_F(EnemyBehaviourTest, TheWalkSeesStartsAndStopsMadeDuringIt) {
    struct Row {
        int switcher;
        int target;
        bool start;
        std::vector<std::string> firstFrame;
        std::vector<std::string> secondFrame;
    };
    const Row rows[] = {
        {3, 66, true, {"3", "66"}, {"3", "66"}}, {66, 2, true, {"66"}, {"2", "66"}}, {3, 70, false, {"3"}, {"3"}},
        {65, 64, false, {"64", "65"}, {"65"}},   {64, 64, false, {"64"}, {}},
    };
    for (const Row& r : rows) {
        auto* go = GameObject::Create("Crowd");
        go->SetActive(false);
        go->tag = Enemy::ENEMY_TAG;
        go->AddComponent<Enemy>()->initHealth = 3;
        std::vector<std::string> order;
        std::vector<CountingNode*> nodes;
        for (int i = 0; i < 72; ++i) {
            CountingNode* n = i == r.switcher ? go->AddComponent<SwitchingNode>() : go->AddComponent<CountingNode>();
            n->Name = std::to_string(i);
            n->tickOrder = &order;
            n->IsRunning = i == r.switcher || (!r.start && i == r.target);
            nodes.push_back(n);
        }
        static_cast<SwitchingNode*>(nodes[static_cast<size_t>(r.switcher)])->target =
            nodes[static_cast<size_t>(r.target)];
        static_cast<SwitchingNode*>(nodes[static_cast<size_t>(r.switcher)])->start = r.start;
        go->SetActive(true);
        StepFrames(1);
        EXPECT_EQ(order, r.firstFrame) << r.switcher << " -> " << r.target;
        order.clear();
        StepFrames(1);
        EXPECT_EQ(order, r.secondFrame) << r.switcher << " -> " << r.target;
        // Written directly from outside between frames, as content and tools do.
        nodes[0]->IsRunning = true;
        nodes[71]->IsRunning = true;
        order.clear();
        StepFrames(1);
        ASSERT_FALSE(order.empty());
        EXPECT_EQ(order.front(), "0");
        EXPECT_EQ(order.back(), "71");
        engine::DestroyImmediate(go);
    }
}

// Two enemies on one object both list its node; the node's changes reach only the first, so the second walks
// every node and still ticks it once it starts.
TEST_F(EnemyBehaviourTest, ANodeListedByTwoEnemiesIsTickedByBoth) {
    auto* go = GameObject::Create("Twins");
    go->SetActive(false);
    go->tag = Enemy::ENEMY_TAG;
    go->AddComponent<Enemy>()->initHealth = 3;
    go->AddComponent<Enemy>()->initHealth = 3;
    auto* node = go->AddComponent<CountingNode>();
    node->IsRunning = false;
    go->SetActive(true);
    StepFrames(1);
    EXPECT_EQ(node->ticks, 0);
    node->IsRunning = true;
    StepFrames(1);
    EXPECT_EQ(node->ticks, 2);
    engine::DestroyImmediate(go);
}

TEST_F(EnemyBehaviourTest, AutoDisableCountsGameTimeOnly) {
    Make();
    first->AutoDisableTime = 0.5f;
    first->EnableBehaviour();
    Time::timeScale = 0.0f;
    StepSeconds(2.0f);
    EXPECT_TRUE(first->IsRunning) << "paused: the clock stands still";
    Time::timeScale = 1.0f;
    StepSeconds(0.6f);
    EXPECT_FALSE(first->IsRunning);
    // The switch-off goes through the most derived DisableBehaviour.
    EXPECT_EQ(journal, (std::vector<std::string>{"Disable:First"}));
}

TEST_F(EnemyBehaviourTest, ResetReturnsToTheConfiguredRunningState) {
    Make();
    first->DisableBehaviour();
    second->EnableBehaviour();
    enemy->Reset();
    EXPECT_TRUE(first->IsRunning);
    EXPECT_FALSE(second->IsRunning);
}

TEST_F(EnemyBehaviourTest, DeathForceDisablesTheRunningNodesAfterTheKillListeners) {
    Make();
    bool runningWhenHeard = false;
    engine::Subscriptions subs;
    subs.Add(Enemy::EventEnemyKilled, [&](Enemy*, int) { runningWhenHeard = first->IsRunning; });
    enemy->Damage(3);
    EXPECT_TRUE(runningWhenHeard);
    EXPECT_EQ(journal, (std::vector<std::string>{"Force:First", "Disable:First"}));
    EXPECT_FALSE(first->IsRunning);
}

TEST_F(EnemyBehaviourTest, StaggerLeavesTheNodesRunning) {
    Make();
    enemy->isUnkillable = true;
    enemy->Damage(3);
    EXPECT_TRUE(enemy->IsStaggered());
    EXPECT_TRUE(first->IsRunning);
    EXPECT_TRUE(journal.empty());
}

TEST_F(EnemyBehaviourTest, DeathWithDeadBehavioursKeptClearsTriggersAndStopsOrdinaryNodes) {
    Make(true);
    enemy->Kill();
    EXPECT_TRUE(log.Contains("Enemy.DisableBehavioursForStaggeredState()!"));
    EXPECT_TRUE(log.Contains("Enemy.ClearAllAnimatorStateParams()"));
    EXPECT_EQ(journal, (std::vector<std::string>{"Force:First", "Disable:First"}));

    journal.clear();
    second->EnableBehaviour();
    enemy->ForceDisableAllBehaviours();
    EXPECT_TRUE(log.Contains("Enemy.ForceDisableAllBehaviours()!"));
    EXPECT_EQ(journal, (std::vector<std::string>{"Force:Second", "Disable:Second"}));
}

// With its dead behaviours kept, a death clears the triggers set in its frame: the transition that tests one
// never fires.
TEST_F(EnemyBehaviourTest, DeathWithDeadBehavioursKeptClearsTheAnimatorsPendingTriggers) {
    {
        engine::AnimatorController controller;
        engine::LoadContext ctx;
        ctx.file = "test";
        controller.LoadContent(engine::Json::parse(R"({
            "parameters": [{"name": "Attack", "type": 9}],
            "layers": [{"name": "Base", "states": [{"name": "Idle", "length": 1.0}, {"name": "Strike", "length": 1.0}],
              "transitions": [{"from": "Idle", "to": "Strike",
                               "conditions": [{"parameter": "Attack", "mode": 1}]}]}]})"),
                               ctx);
        Make(true, &controller);
        auto* animator = enemy->GetComponent<engine::Animator>();
        StepFrames(1);
        animator->SetTrigger("Attack");
        enemy->Kill();
        StepFrames(3);
        EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
        engine::DestroyImmediate(&enemy->GetGameObject());
    }
}

} // namespace
