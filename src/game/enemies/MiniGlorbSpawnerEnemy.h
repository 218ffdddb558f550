#pragma once
// The enemy of the horde battle: an invisible enemy that spawns small ghosts in waves through an enemy-spawner
// node, first the waves of its table, then random waves that come faster as the battle goes on, until a total
// number of them has been killed; then it spawns the end cut-scene. It keeps the living count under a cap, raises
// difficulty triggers as the remaining count falls and announces each wave and each spawn for the sound manager.
#include <vector>

#include "game/enemies/Enemy.h"

class EnemyBehaviourEnemySpawner;
class EnemyBehaviourCustomTrigger;
class RankMeter;

class MiniGlorbSpawnerEnemy : public Enemy {
    NAURO_TYPE(MiniGlorbSpawnerEnemy, Enemy)
public:
    enum class ESPAWN_DIRECTION { LEFT = 0, RIGHT = 1, BACK = 2 };
    enum class ESPAWN_TYPE { SPREAD = 0, CLUSTER = 1, CLOCK = 2, RANDOM = 3, LINE = 4 };

    struct MiniGlorbWave {
        int numEnemies = 0;
        // Wait after the previous wave decision; for the last wave also the delay to its first spawn.
        float timeToSpawn = 0.0f;
        ESPAWN_DIRECTION spawnDirection = ESPAWN_DIRECTION::LEFT;
        ESPAWN_TYPE spawnType = ESPAWN_TYPE::SPREAD;
        // Also wait until as many kills as the previous wave's size since its decision ...
        bool waitForPrevious = false;
        // ... or until at most this many are alive.
        int overrideWaitOnSpawnedNum = 0;
        int numFormationHosts = 0; // carried, unused
        bool IsLastWave = false;   // set on the table's last wave at creation
        static void Describe(TypeBuilder<MiniGlorbWave>& t);
    };

    // After each wave, with the number spawned.
    static inline Event<int> eventOnWaveSpawn;
    // After each single spawn, with the spawn point.
    static inline Event<Vector3> eventOnGlorbSpawn;

    int maxSpawnedEnemies = 10;
    int totalEnemies = 100;
    std::vector<MiniGlorbWave> miniGlorbWaves;
    // Size range of a random wave, the top excluded.
    int minRandomEnemies = 0;
    int maxRandomEnemies = 0;
    float clusterChance = 0.3f;
    float randomWaveDuration = 6.0f;
    // The interval now in force, worked out every frame.
    float currentRandomWaveDuration = 6.0f;
    float randomWaveMinimumDelay = 2.0f;
    std::vector<Ref<Transform>> leftSpawnPositions, rightSpawnPositions, backSpawnPositions;
    std::vector<Ref<Transform>> leftClusterSpawnPositions, rightClusterSpawnPositions, backClusterSpawnPositions;
    std::vector<Ref<Transform>> leftLineSpawnPositions, rightLineSpawnPositions, backLineSpawnPositions;
    std::vector<Ref<Transform>> clockSpawnPositions;
    std::string difficultyTrigger;
    // Remaining-count thresholds of the difficulty stages, in order.
    std::vector<float> difficultyEnemiesRemainingCount;
    // Spawns one small ghost at its spawnTransform each time it is enabled.
    Ref<EnemyBehaviourEnemySpawner> enemyBehaviourSpawner;
    Ref<EnemyBehaviourEnemySpawner> cutsceneBehaviourSpawner;
    Ref<RankMeter> rankMeter;

    static void Describe(TypeBuilder<MiniGlorbSpawnerEnemy>& t);

    // The share of the total spawned so far (0 for a total of 0).
    float SpawnSpeedMod() const {
        return totalEnemies != 0 ? static_cast<float>(_spawnedEnemiesCount) / static_cast<float>(totalEnemies) : 0.0f;
    }

    void SpawnNextWave();
    void SpawnWave();
    void SpawnCurrentEnemyWave();
    void SpawnRandomWave();
    void SpawnEndCutscene();
    void DisableScreenBlur();
    void IncreaseEnemySpawnedCounter(GameObject* spawner);
    void DecreaseEnemySpawnedCounter(Enemy* killed);

    int CurrentSpawnedEnemies() const { return _currentSpawnedEnemies; }
    int SpawnedEnemiesCount() const { return _spawnedEnemiesCount; }
    int CurrentEnemyWave() const { return _currentEnemyWave; }
    int EnemiesKilled() const { return _enemiesKilled; }
    int CurrentDifficultyStage() const { return _currentDifficultyStage; }
    bool RandomWaveLock() const { return _randomWaveLock; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    Routine WaveRoutine(int waveIndex);
    const std::vector<Ref<Transform>>& PositionsFor(ESPAWN_TYPE type, ESPAWN_DIRECTION side) const;
    // Places the spawner node at `point` and has it spawn one small ghost; false without a node or a point.
    bool SpawnOneAt(Transform* point);
    void FireWaveEndTriggerLater();
    bool HasTableWave(int index) const { return index >= 0 && index < static_cast<int>(miniGlorbWaves.size()); }

    int _currentSpawnedEnemies = 0;
    int _spawnedEnemiesCount = 0;
    int _currentEnemyWave = -1;
    int _toKillBeforeNextWave = 0;
    int _spawnedEnemiesOverride = 0;
    float _currentSpawnTime = 0.0f;
    int _currentDifficultyStage = 0;
    Ref<EnemyBehaviourCustomTrigger> _enemyBehaviourCustomTrigger;
    int _enemiesKilled = 0;
    int _thisRandomEnemiesSpawned = 0;
    bool _randomWaveLock = false;
    Subscriptions _counterSubs{this};
};
