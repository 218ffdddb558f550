#pragma once
// Owns every enemy of the game scene: makes them from templates by template name, pools every instance it made,
// tracks which are in play, returns killed ones to the pool after a delay and announces when the last one in
// play has come back, which ends a battle.
#include <optional>
#include <string>
#include <vector>

#include "engine/net/NetworkBehaviour.h"
#include "game/Prelude.h"

class Enemy;
class EnemyFormation;

class EnemyManager : public engine::net::NetworkBehaviour, public engine::net::IObservedState {
    NAURO_TYPE(EnemyManager, engine::net::NetworkBehaviour)
public:
    static constexpr const char* _FORMATION_BASE_ASSET = "BaseFormation";
    // Where enemy templates are looked up by name, before the bare name itself.
    static constexpr const char* kEnemyTemplateFolder = "Templates/Enemies/";

    // The last enemy in play went back to the pool.
    static inline Event<> EventAllEnemiesKilled;

    // Seconds from death to return, for enemies whose own delay is -1.
    float returnToPoolDelay = 0.0f;

    static void Describe(TypeBuilder<EnemyManager>& t);

    // Takes a pooled enemy of that template name or makes one, places and activates it. None while spawning is
    // blocked (unless a formation is given) or when no template has that name.
    Enemy* SpawnEnemy(const std::string& enemyName, EnemyFormation* formation,
                      std::optional<Vector3> spawnPosition = std::nullopt,
                      std::optional<Quaternion> spawnRotation = std::nullopt);
    // Spawns with no formation, position or rotation once the networking layer is connected.
    Routine SpawnEnemy(std::string enemyName);
    // Pre-creates one inactive pooled instance.
    Enemy* AddEnemyToPool(const std::string& enemyName);
    Enemy* AddEnemyToPool(const Template& enemyTemplate);
    // The delayed return, after the enemy's own delay (or the manager's for -1).
    void ReturnEnemyToPool(Enemy* enemy);
    void ReturnEnemyToPoolImmediate(Enemy* enemy);
    // The episode restart: kills and destroys every spawned enemy and starts new lists.
    void DestroyAllEnemies();
    // The spawned enemy with health above 0 nearest to pos, or none.
    Enemy* FindNearestEnemy(const Vector3& pos) const;
    int SpawnedEnemyCount() const { return static_cast<int>(_spawnedEnemies.size()); }
    Enemy* GetMainEnemy();
    Vector3 DefaultSpawnPosition() const { return _spawnPos; }
    void SetCanSpawn(bool value) { _canSpawn = value; }
    bool CanSpawn() const { return _canSpawn; }
    void CheckKillAllEnemies(Enemy* enemy, int group);
    void AssignSpawnPoint(GameObject* spawnPoint);
    // Remote-call receivers.
    void RPCAssignSpawnPoint(int viewId);
    void RemoteEnemySetActive(int viewId, bool value);

    const std::vector<Ref<Enemy>>& EnemyPool() const { return _enemyPool; }
    const std::vector<Ref<Enemy>>& SpawnedEnemies() const { return _spawnedEnemies; }

    void OnSerializeState(engine::net::StateStream&, const engine::net::MessageInfo&) override {}

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Init();
    Enemy* MakeInstance(const std::string& enemyName, const Vector3& position, const Quaternion& rotation);
    Enemy* Adopt(GameObject* instance, const std::string& what);
    void SetEnemyActive(Enemy& enemy, bool value);
    Routine ReturnAfterDelay(Ref<Enemy> enemy, float delay);
    bool InPool(const Enemy* enemy) const;
    bool IsSpawned(const Enemy* enemy) const;

    std::vector<Ref<Enemy>> _enemyPool;
    std::vector<Ref<Enemy>> _spawnedEnemies;
    Vector3 _spawnPos{0.0f};
    bool _canSpawn = true;
    Subscriptions _subs{this};
};
