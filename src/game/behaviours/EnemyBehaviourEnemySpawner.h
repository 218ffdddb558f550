#pragma once
// Spawns other enemies from the enemy pool: one chosen enemy each time the node is enabled, and/or a list of
// enemies one after another at a fixed delay (in order, at random or in a loop). It keeps the living children and
// reports their deaths, which the graph turns into its spawned-enemy and child-killed conditions.
#include <vector>

#include "game/behaviours/EnemyBehaviour.h"

class Enemy;
class EnemyManager;

class EnemyBehaviourEnemySpawner : public EnemyBehaviour {
    NAURO_TYPE(EnemyBehaviourEnemySpawner, EnemyBehaviour)
public:
    // The spawning node's object, once per enemy it spawned.
    static inline Event<GameObject*> EventEnemySpawned;
    // A child a spawner made was killed (with sendEventWhenChildKilled).
    static inline Event<Enemy*> EventChildEnemyKilled;

    // Only the single enemy, never the list.
    bool spawnSingleEnemy = true;
    bool sendEventWhenChildKilled = false;
    Template* singleEnemyToSpawn = nullptr;
    // Where enemies appear; the list needs it.
    Ref<Transform> spawnTransform;
    // For the single enemy when spawnTransform is unset.
    Vector3 spawnPosition{0.0f};
    Vector3 spawnRotation{0.0f}; // degrees
    // With spawnTransform: no new single enemy while the previous one is active.
    bool spawnSingleEnemyInstance = false;
    std::vector<Template*> enemiesToSpawn;
    float delayBetweenEnemiesSpawn = 5.0f;
    bool spawnRandomEnemyFromList = false;
    // Spawned enemies become children of spawnTransform.
    bool spawnInsideSpawnPosition = false;
    bool loopMultipleEnemySpawns = false;
    // pooledEnemies copies of each are added to the enemy pool at creation.
    std::vector<Template*> enemiesToPool;
    int pooledEnemies = 0;

    static void Describe(TypeBuilder<EnemyBehaviourEnemySpawner>& t);

    void BehaviourUpdate() override;
    void Reset() override;
    void EnableBehaviour() override;
    void DisableBehaviour() override { EnemyBehaviour::DisableBehaviour(); }

    void HandleEnemyKilled(Enemy* enemy, int group);
    Enemy* SpawnedEnemy() const { return _spawnedEnemy.Get(); }
    // The living children, in spawn order (one may be listed more than once).
    const std::vector<Ref<Enemy>>& EnemiesSpawned() const { return _enemiesSpawnedList; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Enemy* Spawn(const Template& enemyTemplate, const Vector3& position, const Quaternion& rotation);
    void SpawnSingleEnemy();
    EnemyManager* Manager();

    float _timeLeftToSpawnEnemy = 0.0f;
    int _nextEnemyInLineToSpawn = 0;
    Ref<Enemy> _spawnedEnemy;
    std::vector<Ref<Enemy>> _enemiesSpawnedList;
    Ref<EnemyManager> _manager;
    Subscriptions _subs{this};
};
