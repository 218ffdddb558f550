/*
 * Creates enemies through the scene's EnemyManager in two ways: a single template when the node is
 * enabled, and a list of templates on a timer in the per-tick update. Both ways go through Spawn,
 * which asks the manager by template name, may attach the new enemy to spawnTransform, and raises
 * the static spawn event. The results collect in _enemiesSpawnedList, which the kill handler
 * searches to tell this node's children from other enemies. That handler is subscribed only
 * between OnEnable and OnDisable, while the pool is filled once, in Awake.
 */
#include "game/behaviours/EnemyBehaviourEnemySpawner.h"

#include <algorithm>

#include "engine/math/VectorMath.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyManager.h"
#include "game/enemies/LogText.h"

namespace {
std::string VectorText(const Vector3& v) {
    return "(" + ToLogText(v.x) + ", " + ToLogText(v.y) + ", " + ToLogText(v.z) + ")";
}
} // namespace

void EnemyBehaviourEnemySpawner::Describe(TypeBuilder<EnemyBehaviourEnemySpawner>& t) {
    t.Field("spawnSingleEnemy", &EnemyBehaviourEnemySpawner::spawnSingleEnemy)
        .Field("sendEventWhenChildKilled", &EnemyBehaviourEnemySpawner::sendEventWhenChildKilled)
        .Field("singleEnemyToSpawn", &EnemyBehaviourEnemySpawner::singleEnemyToSpawn)
        .Field("spawnTransform", &EnemyBehaviourEnemySpawner::spawnTransform)
        .Field("spawnPosition", &EnemyBehaviourEnemySpawner::spawnPosition)
        .Field("spawnRotation", &EnemyBehaviourEnemySpawner::spawnRotation)
        .Field("spawnSingleEnemyInstance", &EnemyBehaviourEnemySpawner::spawnSingleEnemyInstance)
        .Field("enemiesToSpawn", &EnemyBehaviourEnemySpawner::enemiesToSpawn)
        .Field("delayBetweenEnemiesSpawn", &EnemyBehaviourEnemySpawner::delayBetweenEnemiesSpawn)
        .Field("spawnRandomEnemyFromList", &EnemyBehaviourEnemySpawner::spawnRandomEnemyFromList)
        .Field("spawnInsideSpawnPosition", &EnemyBehaviourEnemySpawner::spawnInsideSpawnPosition)
        .Field("loopMultipleEnemySpawns", &EnemyBehaviourEnemySpawner::loopMultipleEnemySpawns)
        .Field("enemiesToPool", &EnemyBehaviourEnemySpawner::enemiesToPool)
        .Field("pooledEnemies", &EnemyBehaviourEnemySpawner::pooledEnemies);
}

// Looks the manager up on first use and keeps it; while none is found, each call searches and logs
// again. Callers must handle null.
EnemyManager* EnemyBehaviourEnemySpawner::Manager() {
    if (!_manager) _manager = engine::FindObjectOfType<EnemyManager>();
    if (!_manager) LogGraphError("no EnemyManager in the scene; nothing is spawned.");
    return _manager.Get();
}

void EnemyBehaviourEnemySpawner::Awake() {
    EnemyBehaviour::Awake();
    // Returns before Manager() is called, so a node that pools nothing does not log an error about
    // a missing manager here.
    if (enemiesToPool.empty() || pooledEnemies <= 0) return;
    EnemyManager* manager = Manager();
    if (!manager) return;
    for (const Template* enemyTemplate : enemiesToPool) {
        if (!enemyTemplate) {
            LogGraphError("an entry of enemiesToPool names no template.");
            continue;
        }
        // Three templates with pooledEnemies at 4 make twelve AddEnemyToPool calls.
        for (int i = 0; i < pooledEnemies; ++i)
            manager->AddEnemyToPool(*enemyTemplate);
    }
}

void EnemyBehaviourEnemySpawner::OnEnable() {
    // The event is static and so reports kills of enemies this node never made; HandleEnemyKilled
    // has to filter them.
    _subs.Add(Enemy::EventEnemyKilled, this, &EnemyBehaviourEnemySpawner::HandleEnemyKilled);
}

void EnemyBehaviourEnemySpawner::OnDisable() {
    Reset();
    _subs.Clear();
}

void EnemyBehaviourEnemySpawner::Reset() {
    EnemyBehaviour::Reset();
    _nextEnemyInLineToSpawn = 0;
}

// Returns null, without raising the event, when there is no manager or the manager supplies no
// enemy.
Enemy* EnemyBehaviourEnemySpawner::Spawn(const Template& enemyTemplate, const Vector3& position,
                                         const Quaternion& rotation) {
    EnemyManager* manager = Manager();
    if (!manager) return nullptr;
    Enemy* enemy = manager->SpawnEnemy(enemyTemplate.name, nullptr, position, rotation);
    if (!enemy) return nullptr;
    if (spawnInsideSpawnPosition)
        if (Transform* parent = spawnTransform.Get()) {
            Transform& t = enemy->GetTransform();
            t.SetParent(parent, true);
            // Zero local position and angles put the enemy exactly on its parent, whatever
            // position and rotation were passed in.
            t.SetLocalPosition(Vector3(0.0f));
            t.SetLocalEulerAngles(Vector3(0.0f));
        }
    // Raised after the parenting, so listeners find the enemy already in its final place.
    if (EventEnemySpawned.HasListeners()) EventEnemySpawned.Raise(&GetGameObject());
    return enemy;
}

void EnemyBehaviourEnemySpawner::EnableBehaviour() {
    EnemyBehaviour::EnableBehaviour();
    // This depends only on the template being set, so with spawnSingleEnemy false a node spawns
    // the single enemy and then also runs its list.
    if (singleEnemyToSpawn) SpawnSingleEnemy();
    if (!spawnSingleEnemy) {
        // Zero time left makes the first list enemy appear on the first tick with a positive
        // delta, not after a full delay.
        _timeLeftToSpawnEnemy = 0.0f;
        _nextEnemyInLineToSpawn = 0;
    }
}

void EnemyBehaviourEnemySpawner::SpawnSingleEnemy() {
    const Template& single = *singleEnemyToSpawn;
    if (Transform* at = spawnTransform.Get()) {
        PrintBehaviourLog("Spawning Enemy: " + single.name + " spawnTransform: " + VectorText(at->GetPosition()));
        const bool previousLives =
            spawnSingleEnemyInstance && _spawnedEnemy && _spawnedEnemy->GetGameObject().IsActiveInHierarchy();
        if (!previousLives) _spawnedEnemy = Spawn(single, at->GetPosition(), at->GetRotation());
    } else {
        PrintBehaviourLog("Spawning Enemy: " + single.name + " spawnPosition: " + VectorText(spawnPosition) +
                          " spawnRotation: " + VectorText(spawnRotation));
        _spawnedEnemy = Spawn(single, spawnPosition, engine::Euler(spawnRotation));
    }
    // If the living instance was kept, it is added again here, which is how one enemy comes to
    // have several entries.
    if (_spawnedEnemy) _enemiesSpawnedList.push_back(_spawnedEnemy);
}

void EnemyBehaviourEnemySpawner::BehaviourUpdate() {
    EnemyBehaviour::BehaviourUpdate();
    if (spawnSingleEnemy) return;
    const int count = static_cast<int>(enemiesToSpawn.size());
    // With three entries in order, the position is 3 after the last spawn and the node stops on
    // the next tick. Random picks stay below count, so that mode does not end here unless the list
    // is empty.
    if (!loopMultipleEnemySpawns && _nextEnemyInLineToSpawn >= count) {
        DisableBehaviour();
        return;
    }
    _timeLeftToSpawnEnemy -= Time::deltaTime;
    if (_timeLeftToSpawnEnemy >= 0.0f) return;
    _timeLeftToSpawnEnemy = delayBetweenEnemiesSpawn;
    // A looping node with an empty list gets this far; without the check it would index into
    // nothing.
    if (count == 0) return;

    int index = 0;
    if (spawnRandomEnemyFromList) {
        _nextEnemyInLineToSpawn = Random::Range(0, count);
        index = _nextEnemyInLineToSpawn;
    } else {
        index = _nextEnemyInLineToSpawn++;
        if (loopMultipleEnemySpawns && _nextEnemyInLineToSpawn >= count) _nextEnemyInLineToSpawn = 0;
    }
    const Template* entry = enemiesToSpawn[static_cast<size_t>(index)];
    Transform* at = spawnTransform.Get();
    // The timer and position have already moved on, so a bad entry costs one turn and logs once
    // per delay, not on every tick.
    if (!entry || !at) {
        LogGraphError(!entry ? "an entry of enemiesToSpawn names no template." : "a list spawn needs spawnTransform.");
        return;
    }
    if (Enemy* enemy = Spawn(*entry, at->GetPosition(), at->GetRotation())) _enemiesSpawnedList.emplace_back(enemy);
}

void EnemyBehaviourEnemySpawner::HandleEnemyKilled(Enemy* enemy, int) {
    const auto it = std::find_if(_enemiesSpawnedList.begin(), _enemiesSpawnedList.end(),
                                 [enemy](const Ref<Enemy>& e) { return e && e.Get() == enemy; });
    if (it == _enemiesSpawnedList.end()) return;
    // Removes one entry, before the event is raised, so listeners see the list without it.
    _enemiesSpawnedList.erase(it);
    if (sendEventWhenChildKilled && EventChildEnemyKilled.HasListeners()) EventChildEnemyKilled.Raise(enemy);
}
