/*
 * Tracks the enemies added to a formation and destroys the formation's object once spawning is
 * declared finished and the list is empty. AddEnemy hangs an enemy below the formation, and on the
 * master client the kill event takes it out again. SetAllEnemiesSpawned belongs after the last
 * AddEnemy, or a gap between spawns could end the formation early.
 */
#include "game/enemies/EnemyFormation.h"

#include <algorithm>

#include "engine/net/Network.h"
#include "engine/spline/BezierSpline.h"
#include "game/enemies/Enemy.h"

void EnemyFormation::Describe(TypeBuilder<EnemyFormation>& t) {
    t.Field("formationCenterPosition", &EnemyFormation::formationCenterPosition);
    t.Method("SetAllEnemiesSpawned", &EnemyFormation::SetAllEnemiesSpawned);
}

void EnemyFormation::Awake() { Enemies.clear(); }

void EnemyFormation::OnEnable() {
    if (engine::net::Network::IsMasterClient())
        _subs.Add(Enemy::EventEnemyKilled, [this](Enemy* enemy, int) { RemoveEnemy(enemy); });
}

void EnemyFormation::OnDisable() { _subs.Clear(); }

void EnemyFormation::AddEnemy(Enemy* enemy) {
    if (!enemy) return;
    Enemies.emplace_back(enemy);
    enemy->GetTransform().SetParent(&GetTransform(), true);
}

void EnemyFormation::RemoveEnemy(Enemy* enemy) {
    // The kill event is shared by all enemies, so one from outside this formation is simply not
    // found.
    auto it = std::find_if(Enemies.begin(), Enemies.end(), [enemy](const Ref<Enemy>& e) { return e.Get() == enemy; });
    if (it != Enemies.end()) Enemies.erase(it);
    if (_allEnemiesSpawned && Enemies.empty()) engine::Destroy(&GetGameObject());
}

void EnemyFormation::SetAllEnemiesSpawned() {
    // If the last enemy died before this call, no further kill would trigger the clean-up in
    // RemoveEnemy, so it happens here.
    if (Enemies.empty())
        engine::Destroy(&GetGameObject());
    else
        _allEnemiesSpawned = true;
}

void EnemyFormation::UpdateElement(Enemy*) {}

void EnemyFormation::HandleStateChanged(int, int) {}

Vector3 EnemyFormation::GetSpawnTargetPositionOnFormation(Enemy*) { return formationCenterPosition; }

engine::BezierSpline* EnemyFormation::GetBezierSplineOnFormation(Enemy*) {
    Debug::LogError("Trying to get Bezier Spline from the father class EnemyFormation! Returning null...");
    return nullptr;
}
