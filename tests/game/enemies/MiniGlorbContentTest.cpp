// The game's horde battle templates: the wave spawner brings its small ghosts in waves until thirty are down,
// counts them on its panel, then sends the finale, whose stagger ends the spawner, so the battle can end.
#include <algorithm>
#include <map>

#include "EnemyTestSupport.h"
#include "engine/net/Network.h"
#include "engine/ui/Text.h"
#include "game/behaviours/EnemyBehaviourEnemySpawner.h"
#include "game/enemies/EnemyManager.h"
#include "game/enemies/MiniGlorbSpawnerEnemy.h"
#include "game/enemies/MiniGlorbsUIPanel.h"

namespace nauro::test {
namespace {

class MiniGlorbContentTest : public EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        UseGameContent();
        engine::net::Network::SetOfflineMode(true);
    }
    static Enemy* Find(const EnemyManager& manager, const std::string& name) {
        for (const Ref<Enemy>& e : manager.SpawnedEnemies())
            if (e && e->GetGameObject().name == name) return e.Get();
        return nullptr;
    }
};

TEST_F(MiniGlorbContentTest, TheHordeComesInWavesAndTheBattleEndsAfterTheFinale) {
    auto* manager = GameObject::Create("EnemyManager")->AddComponent<EnemyManager>();
    manager->returnToPoolDelay = 1.0f;
    int allKilled = 0;
    Subscriptions subs;
    subs.Add(EnemyManager::EventAllEnemiesKilled, [&] { ++allKilled; });
    int waves = 0;
    subs.Add(MiniGlorbSpawnerEnemy::eventOnWaveSpawn, [&](int) { ++waves; });

    auto* spawner =
        dynamic_cast<MiniGlorbSpawnerEnemy*>(manager->SpawnEnemy("MiniGlorbSpawner", nullptr, Vector3(0.0f)));
    ASSERT_NE(spawner, nullptr);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
    ASSERT_EQ(spawner->miniGlorbWaves.size(), 6u);
    EXPECT_TRUE(spawner->miniGlorbWaves.back().IsLastWave);
    EXPECT_EQ(manager->EnemyPool().size(), 9u); // itself and its pooled small ghosts
    auto* panel = spawner->GetComponentInChildren<MiniGlorbsUIPanel>(true);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->GetGameObject().IsActiveSelf());
    StepFrames(3);
    EXPECT_TRUE(panel->GetGameObject().IsActiveSelf()); // switched on by the spawner's graph
    EXPECT_EQ(panel->glorbsCounterText->GetText(), "30/30");

    // A careful player: every small ghost is shot down a second after it appears.
    const EnemyBehaviourEnemySpawner* node = spawner->enemyBehaviourSpawner.Get();
    std::map<Enemy*, float> seen;
    int maxAlive = 0;
    const bool finale = StepUntil(
        [&] {
            maxAlive = std::max(maxAlive, spawner->CurrentSpawnedEnemies());
            const std::vector<Ref<Enemy>> living = node->EnemiesSpawned();
            for (const Ref<Enemy>& e : living) {
                if (!e) continue;
                auto [it, fresh] = seen.try_emplace(e.Get(), Time::time);
                if (!fresh && Time::time - it->second >= 1.0f) {
                    e->Damage(10);
                    seen.erase(e.Get());
                }
            }
            return Find(*manager, "MiniGlorbsFinale") != nullptr;
        },
        240.0f);
    ASSERT_TRUE(finale);
    EXPECT_EQ(spawner->EnemiesKilled(), 30);
    EXPECT_GE(waves, 6);
    EXPECT_LE(maxAlive, spawner->maxSpawnedEnemies + 5); // random waves may pass the cap only at the end
    EXPECT_EQ(panel->glorbsCounterText->GetText(), "0/30");
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);

    // The finale staggers and takes every other enemy in play with it: the spawner and its panel go.
    Enemy* boss = Find(*manager, "MiniGlorbsFinale");
    const Ref<GameObject> panelObject(&panel->GetGameObject());
    boss->Damage(boss->Health());
    EXPECT_TRUE(boss->IsStaggered());
    EXPECT_TRUE(spawner->IsDead());
    StepFrames(1);
    EXPECT_FALSE(panelObject);
    // Trapped, it dies; once everything is back in the pool the battle is over.
    boss->isUnkillable = false;
    boss->Kill();
    EXPECT_TRUE(StepUntil([&] { return allKilled > 0; }, 5.0f));
    EXPECT_EQ(manager->SpawnedEnemyCount(), 0);
}

} // namespace
} // namespace nauro::test
