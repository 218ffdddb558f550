/*
 * Hands out enemies by template name and takes them back, using two lists: the pool keeps
 * instances for reuse even while they are in play, and the spawned list says which ones are in
 * play now. A pooled enemy is therefore free only when the spawned list lacks it. Spawning adds to
 * that list, a kill event starts a delayed return, and the return removes the enemy and raises
 * EventAllEnemiesKilled once the list is empty. While online, activation and the spawn position
 * travel as remote calls that carry network view ids.
 */
#include "game/enemies/EnemyManager.h"

#include <algorithm>
#include <limits>

#include "engine/net/Network.h"
#include "engine/net/NetworkView.h"
#include "game/ar/ARObjectSpawner.h"
#include "game/behaviours/EnemyBehaviourSpawnPreventer.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyFormation.h"
#include "game/enemies/LogText.h"

namespace {
constexpr std::string_view kCloneSuffix = "(Clone)";

// SpawnEnemy finds pooled enemies by comparing object names with the template name, so the suffix
// has to go. "Ghost(Clone)" has 12 characters and the suffix 7, so the name is cut at 5, leaving
// "Ghost".
void StripClone(GameObject& go) {
    // The length test comes first because the sizes are unsigned: a shorter name would wrap the
    // subtraction to a huge position.
    if (go.name.size() >= kCloneSuffix.size() &&
        go.name.compare(go.name.size() - kCloneSuffix.size(), kCloneSuffix.size(), kCloneSuffix) == 0)
        go.name.erase(go.name.size() - kCloneSuffix.size());
}

// The content path of an enemy template: under the enemy folder, else the name as a path of its own.
std::optional<std::string> TemplatePath(const std::string& enemyName) {
    // The folder wins when a template exists in both places.
    const std::string inFolder = std::string(EnemyManager::kEnemyTemplateFolder) + enemyName;
    if (Resources::Exists(inFolder)) return inFolder;
    if (!enemyName.empty() && Resources::Exists(enemyName)) return enemyName;
    return std::nullopt;
}
} // namespace

void EnemyManager::Describe(TypeBuilder<EnemyManager>& t) {
    t.Field("returnToPoolDelay", &EnemyManager::returnToPoolDelay);
    // The first two names are the strings this class passes to RPC, so renaming a method means
    // changing both places.
    t.Method("RPCAssignSpawnPoint", &EnemyManager::RPCAssignSpawnPoint)
        .Method("RemoteEnemySetActive", &EnemyManager::RemoteEnemySetActive)
        .Method("DestroyAllEnemies", &EnemyManager::DestroyAllEnemies)
        .Method("SetCanSpawn", &EnemyManager::SetCanSpawn);
}

void EnemyManager::Awake() { Init(); }

// Runs at Awake and again at the end of DestroyAllEnemies. It lifts a spawn block but keeps the
// spawn position.
void EnemyManager::Init() {
    _enemyPool.clear();
    _spawnedEnemies.clear();
    GetNetworkView();
    _canSpawn = true;
}

void EnemyManager::OnEnable() {
    // The kill event carries a second value that ReturnEnemyToPool does not take, hence the
    // lambda.
    _subs.Add(Enemy::EventEnemyKilled, [this](Enemy* enemy, int) { ReturnEnemyToPool(enemy); });
    _subs.Add(Enemy::EventEnemyStaggered, this, &EnemyManager::CheckKillAllEnemies);
    _subs.Add(ARObjectSpawner::EventSpawnedObject, this, &EnemyManager::AssignSpawnPoint);
    _subs.Add(EnemyBehaviourSpawnPreventer::EventAllowSpawn, this, &EnemyManager::SetCanSpawn);
}

// Pairs with OnEnable; handlers left behind would be doubled by the next enable, and one kill
// would then start two returns.
void EnemyManager::OnDisable() { _subs.Clear(); }

bool EnemyManager::InPool(const Enemy* enemy) const {
    return std::any_of(_enemyPool.begin(), _enemyPool.end(), [enemy](const Ref<Enemy>& e) { return e.Get() == enemy; });
}

bool EnemyManager::IsSpawned(const Enemy* enemy) const {
    return std::any_of(_spawnedEnemies.begin(), _spawnedEnemies.end(),
                       [enemy](const Ref<Enemy>& e) { return e.Get() == enemy; });
}

// Passes null through. An instance without an Enemy on its root is destroyed here, before it can
// enter either list.
Enemy* EnemyManager::Adopt(GameObject* instance, const std::string& what) {
    if (!instance) return nullptr;
    auto* enemy = instance->GetComponent<Enemy>();
    if (!enemy) {
        Debug::LogError("EnemyManager: the template '" + what + "' has no Enemy on its root object; it is not used.");
        engine::DestroyImmediate(instance);
        return nullptr;
    }
    StripClone(*instance);
    return enemy;
}

// Creates through the networking layer, but neither parents the enemy nor lists it; the callers do
// both.
Enemy* EnemyManager::MakeInstance(const std::string& enemyName, const Vector3& position, const Quaternion& rotation) {
    const std::optional<std::string> path = TemplatePath(enemyName);
    if (!path) {
        Debug::LogError("EnemyManager: no enemy template named '" + enemyName + "' in the content (looked in '" +
                        kEnemyTemplateFolder + "' and the content root); nothing is spawned.");
        return nullptr;
    }
    return Adopt(engine::net::Network::Instantiate(*path, position, rotation), enemyName);
}

Enemy* EnemyManager::SpawnEnemy(const std::string& enemyName, EnemyFormation* formation,
                                std::optional<Vector3> spawnPosition, std::optional<Quaternion> spawnRotation) {
    // A formation gets its members even while spawning is blocked.
    if (!_canSpawn && !formation) {
        Debug::LogWarning("Cannot spawn enemies while not in gameplay state or spawner is blocked.");
        return nullptr;
    }
    const Vector3 position = spawnPosition.value_or(_spawnPos);
    const Quaternion rotation = spawnRotation.value_or(engine::QuaternionIdentity);
    Transform* parent = formation ? &formation->GetTransform() : &GetTransform();

    // The pool also holds enemies in play, so the name alone is not enough. A killed enemy stays
    // in the spawned list until its delay ends: killed at second 10 with a delay of 2, it can be
    // reused from second 12.
    Enemy* pooled = nullptr;
    for (const Ref<Enemy>& e : _enemyPool)
        if (e && e->GetGameObject().name == enemyName && !IsSpawned(e.Get())) {
            pooled = e.Get();
            break;
        }

    if (!pooled) {
        Enemy* enemy = MakeInstance(enemyName, position, rotation);
        if (!enemy) return nullptr;
        Transform& t = enemy->GetTransform();
        t.SetParent(parent, true);
        // The offset is added to the position without being rotated: (0, 0, 5) with offset (0, 1,
        // 0) gives (0, 1, 5), whichever way the enemy faces.
        if (enemy->spawnWithLocalOffset) t.SetPosition(t.GetPosition() + enemy->localOffset);
        // A new enemy enters both lists; a reused one, below, is already in the pool and enters
        // only this one.
        _spawnedEnemies.emplace_back(enemy);
        _enemyPool.emplace_back(enemy);
        if (formation) formation->AddEnemy(enemy);
        return enemy;
    }

    // State is cleared first and activation comes last, so the enemy is already placed, parented
    // and known to its formation when it is switched on.
    pooled->Reset();
    _spawnedEnemies.emplace_back(pooled);
    Transform& t = pooled->GetTransform();
    t.SetParent(parent, true);
    t.SetPositionAndRotation(position, rotation);
    if (pooled->spawnWithLocalOffset) t.SetPosition(t.GetPosition() + pooled->localOffset);
    if (formation) formation->AddEnemy(pooled);
    SetEnemyActive(*pooled, true);
    return pooled;
}

// The name is taken by value because the routine outlives the call that started it. The spawn
// block is checked only after the connection is up, so a block set in the meantime still applies.
Routine EnemyManager::SpawnEnemy(std::string enemyName) {
    while (!engine::net::Network::IsConnected())
        co_await NextFrame();
    SpawnEnemy(enemyName, nullptr);
}

// Offline, or before the network is ready, the object is switched directly. Otherwise the change
// goes to everyone, and it falls back to a direct switch if either view is missing.
void EnemyManager::SetEnemyActive(Enemy& enemy, bool value) {
    using engine::net::Network;
    if (!Network::IsConnectedAndReady() || Network::IsOfflineMode()) {
        enemy.GetGameObject().SetActive(value);
        return;
    }
    // The enemy is named by view id, since a pointer means nothing on another machine;
    // RemoteEnemySetActive turns the id back into an object.
    engine::net::NetworkView* view = GetNetworkView();
    engine::net::NetworkView* enemyView = enemy.GetNetworkView();
    if (view && enemyView)
        view->RPC("RemoteEnemySetActive", engine::net::RpcTarget::AllBuffered, enemyView->ViewID(), value);
    else
        enemy.GetGameObject().SetActive(value);
}

// An id that matches no view is ignored.
void EnemyManager::RemoteEnemySetActive(int viewId, bool value) {
    if (engine::net::NetworkView* view = engine::net::Network::FindView(viewId)) view->GetGameObject().SetActive(value);
}

// The instance goes into the pool but not the spawned list, so the next SpawnEnemy of that name
// can take it. The half turn set here lasts only until then, as SpawnEnemy sets its own rotation.
Enemy* EnemyManager::AddEnemyToPool(const std::string& enemyName) {
    Enemy* enemy = MakeInstance(enemyName, _spawnPos, engine::Euler(0.0f, 180.0f, 0.0f));
    if (!enemy) return nullptr;
    enemy->GetTransform().SetParent(&GetTransform(), true);
    _enemyPool.emplace_back(enemy);
    enemy->GetGameObject().SetActive(false);
    return enemy;
}

// Takes the template itself, so there is no lookup by path, and it instantiates through the
// engine, not the networking layer.
Enemy* EnemyManager::AddEnemyToPool(const Template& enemyTemplate) {
    Enemy* enemy =
        Adopt(engine::Instantiate(enemyTemplate, _spawnPos, engine::Euler(0.0f, 180.0f, 0.0f)), enemyTemplate.name);
    if (!enemy) return nullptr;
    enemy->GetTransform().SetParent(&GetTransform(), true);
    _enemyPool.emplace_back(enemy);
    enemy->GetGameObject().SetActive(false);
    return enemy;
}

void EnemyManager::ReturnEnemyToPool(Enemy* enemy) {
    if (!enemy) return;
    // Moved out at once, not after the delay: a formation removes itself when its members are
    // gone, and the enemy should not still hang under it.
    if (InPool(enemy)) enemy->GetTransform().SetParent(&GetTransform(), true);
    // Exactly -1 selects the manager's delay. With returnToPoolDelay at 2, an enemy set to -1
    // waits 2 seconds, while one set to 0 has no delay of its own to wait out.
    const float delay = enemy->customDelayToReturnToPoolAfterKill == -1.0f ? returnToPoolDelay
                                                                           : enemy->customDelayToReturnToPoolAfterKill;
    StartRoutine(ReturnAfterDelay(Ref<Enemy>(enemy), delay));
}

Routine EnemyManager::ReturnAfterDelay(Ref<Enemy> enemy, float delay) {
    co_await Seconds(delay);
    // The enemy may have been destroyed during the wait, as DestroyAllEnemies does right after
    // killing, so the reference is tested again.
    if (enemy) ReturnEnemyToPoolImmediate(enemy.Get());
}

void EnemyManager::ReturnEnemyToPoolImmediate(Enemy* enemy) {
    if (!enemy) return;
    if (InPool(enemy)) {
        enemy->GetTransform().SetParent(&GetTransform(), true);
        SetEnemyActive(*enemy, false);
    } else {
        // An enemy the manager did not make is adopted and left as it is.
        _enemyPool.emplace_back(enemy);
    }
    enemy->Reset();
    // The event depends on this call removing an entry. With two enemies in play, the first return
    // leaves one and stays silent, and the second empties the list and raises it; returning the
    // same enemy again finds nothing and raises nothing.
    auto it = std::find_if(_spawnedEnemies.begin(), _spawnedEnemies.end(),
                           [enemy](const Ref<Enemy>& e) { return e.Get() == enemy; });
    if (it != _spawnedEnemies.end()) {
        _spawnedEnemies.erase(it);
        if (_spawnedEnemies.empty() && EventAllEnemiesKilled.HasListeners()) EventAllEnemiesKilled.Raise();
    }
}

void EnemyManager::CheckKillAllEnemies(Enemy* enemy, int) {
    // Only the master client acts, so the kills are not issued once per player.
    if (!engine::net::Network::IsMasterClient() || !enemy || !enemy->killAllEnemiesOnStagger) return;
    // Works on a copy, because a kill raises events whose handlers may change the spawned list
    // during the loop. The staggered enemy itself is spared.
    const std::vector<Ref<Enemy>> spawned = _spawnedEnemies;
    for (const Ref<Enemy>& other : spawned)
        if (other && other.Get() != enemy) other->Kill();
}

void EnemyManager::DestroyAllEnemies() {
    Debug::Log("Destroying all enemies");
    const std::vector<Ref<Enemy>> spawned = _spawnedEnemies;
    for (const Ref<Enemy>& enemy : spawned) {
        if (!enemy) continue;
        enemy->Kill();
        // Tested again because the kill itself may already have removed the enemy.
        if (enemy) engine::Destroy(&enemy->GetGameObject());
    }
    // Empties the lists directly, a step that does not raise EventAllEnemiesKilled.
    Init();
}

void EnemyManager::AssignSpawnPoint(GameObject* spawnPoint) {
    Debug::Log("Sending RPCAssignSpawnPoint...");
    engine::net::NetworkView* target = spawnPoint ? spawnPoint->GetComponent<engine::net::NetworkView>() : nullptr;
    if (!target) {
        Debug::LogWarning("EnemyManager.AssignSpawnPoint: the spawned object has no network view; the spawn "
                          "position stays as it was.");
        return;
    }
    // Without a view of its own the manager calls the receiver directly, so both routes set the
    // position in the same place.
    if (engine::net::NetworkView* view = GetNetworkView())
        view->RPC("RPCAssignSpawnPoint", engine::net::RpcTarget::AllBuffered, target->ViewID());
    else
        RPCAssignSpawnPoint(target->ViewID());
}

// The position is read once, on receipt; moving the object later does not move the spawn position.
void EnemyManager::RPCAssignSpawnPoint(int viewId) {
    Debug::Log("Received RPCAssignSpawnPoint ID: " + std::to_string(viewId));
    if (engine::net::NetworkView* view = engine::net::Network::FindView(viewId))
        _spawnPos = view->GetGameObject().GetTransform().GetPosition();
    else
        Debug::LogWarning("EnemyManager: no network view with id " + std::to_string(viewId) +
                          "; the spawn position stays as it was.");
}

Enemy* EnemyManager::FindNearestEnemy(const Vector3& pos) const {
    Enemy* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (const Ref<Enemy>& e : _spawnedEnemies) {
        // Killed enemies stay listed until their return delay ends, so health has to be checked
        // too.
        if (!e || e->Health() <= 0) continue;
        const float d = glm::distance(e->GetTransform().GetPosition(), pos);
        // A tie keeps the earlier entry: distances 4, 2, 2 pick the second enemy.
        if (!nearest || d < best) {
            nearest = e.Get();
            best = d;
        }
    }
    return nearest;
}

// Takes the first spawned enemy that still exists, whatever its health, and searches the scene
// only if there is none.
Enemy* EnemyManager::GetMainEnemy() {
    for (const Ref<Enemy>& e : _spawnedEnemies)
        if (e) return e.Get();
    if (Enemy* found = engine::FindObjectOfType<Enemy>()) {
        // The found enemy now counts as in play but is not put in the pool; its return later goes
        // through the adopting branch of ReturnEnemyToPoolImmediate.
        _spawnedEnemies.emplace_back(found);
        return found;
    }
    Debug::LogWarning("EnemyManager.GetMainEnemy() - Couldn't find Enemy! _spawnedEnemies null?: " + ToLogText(false) +
                      " _spawnedEnemies.Count: " + std::to_string(_spawnedEnemies.size()));
    return nullptr;
}
