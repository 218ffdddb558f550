// Behaviour graphs read from ghost templates: a timed selector, a state switch on damage, and broken graphs that
// are reported and still run.
#include "BehaviourTestSupport.h"
#include "game/behaviours/EnemyBehaviourChanger.h"
#include "game/behaviours/EnemyBehaviourResetter.h"
#include "game/behaviours/EnemyBehaviourSelector.h"

namespace nauro::test {
namespace {

class GraphContentTest : public BehaviourTest {
protected:
    void SetUp() override {
        BehaviourTest::SetUp();
        engine::Resources::AddRoot(TestContentRoot() + "/Behaviours");
    }
    Enemy* Spawn(const std::string& name) {
        const auto* t = engine::Resources::Load<Template>("Templates/Enemies/" + name);
        if (!t) return nullptr;
        GameObject* go = engine::Instantiate(*t);
        return go->GetComponent<Enemy>();
    }
    EnemyBehaviour* Node(Enemy* e, const std::string& name) {
        for (const auto& b : e->EnemyBehaviours())
            if (b && b->Name == name) return b.Get();
        return nullptr;
    }
    // The names of the running nodes, in component order.
    std::string Running(Enemy* e) {
        std::string names;
        for (const auto& b : e->EnemyBehaviours())
            if (b && b->IsRunning) names += (names.empty() ? "" : ",") + b->Name;
        return names;
    }
};

TEST_F(GraphContentTest, TimedSelectorFromContentAlternatesItsStates) {
    Enemy* ghost = Spawn("TimedGhost");
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
    ASSERT_EQ(ghost->EnemyBehaviours().size(), 4u);
    EXPECT_EQ(Running(ghost), "Start") << "the selector starts switched off";
    StepFrames(1);
    EXPECT_EQ(Running(ghost), "Pattern,Float");
    // Float for 1 s, Drift for 1.5 s, sampled between the switches.
    std::string timeline;
    StepSeconds(0.25f);
    for (int i = 0; i < 6; ++i) {
        timeline += Running(ghost) + ";";
        StepSeconds(0.5f);
    }
    EXPECT_EQ(timeline, "Pattern,Float;Pattern,Float;Pattern,Drift;Pattern,Drift;Pattern,Drift;Pattern,Float;");
}

TEST_F(GraphContentTest, DamageSwitchesThePhase) {
    Enemy* ghost = Spawn("PhaseGhost");
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
    ghost->Damage(4);
    StepFrames(2);
    EXPECT_EQ(Running(ghost), "Watch");
    ghost->Damage(2); // 4 left: at or below 5
    // In one frame: the watcher fires and stops, the stats setter acts at once, and the resetter (ticked later in
    // the same frame) applies the next phase and stops.
    StepFrames(1);
    EXPECT_EQ(Running(ghost), "Enraged");
    EXPECT_EQ(ghost->initHealth, 24);
    EXPECT_TRUE(ghost->isUnkillable);
    EXPECT_EQ(ghost->Health(), 12) << "the soft reset's health";
    EXPECT_EQ(ghost->EnemyAttackMultiplier(), 2.0f);
    EXPECT_EQ(ghost->defenseModifier, 1.0f) << "the phase's own defence, set after the stats setter's";
}

TEST_F(GraphContentTest, BrokenGraphsAreReportedAndRunWithoutTheBrokenParts) {
    Enemy* ghost = Spawn("BrokenGhost");
    ASSERT_NE(ghost, nullptr);
    for (const char* text : {
             "BrokenGhost.json",                                 // the template, for the dangling references
             "nothing of the right type at \"#Missing\"",        // a missing node
             "nothing of the right type at \"#\" (component 7)", // past the nodes of that kind
             "behaviour 'Empty' (EnemyBehaviourSelector): the selector has no entries",
             "behaviour 'Lonely' (EnemyBehaviourSelector): the selector has a single entry",
             "behaviour 'Greedy' (EnemyBehaviourSelector): the probabilities add up to 1.3",
             "behaviour 'Short' (EnemyBehaviourResetter): resetPropertiesList holds 1 set(s)",
         })
        EXPECT_TRUE(log.Contains(engine::LogType::Error, text)) << text;
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "No behaviours set on BehaviourSelector"));

    auto* changer = dynamic_cast<EnemyBehaviourChanger*>(Node(ghost, "Dangling"));
    ASSERT_NE(changer, nullptr);
    ASSERT_EQ(changer->triggersList.size(), 1u);
    EXPECT_FALSE(changer->triggersList[0].behaviours[0].behaviour);
    for (int i = 0; i < 10; ++i)
        StepFrames(1);
    // The working parts still work: the lonely selector keeps choosing its one entry.
    EXPECT_TRUE(Node(ghost, "First")->IsRunning);
    EXPECT_EQ(ghost->initHealth, 10);
}

} // namespace
} // namespace nauro::test
