#include "game/enemies/EnemyShield.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "game/behaviours/EnemyBehaviourChanger.h"
#include "game/enemies/EnemyManager.h"

void EnemyShield::Describe(TypeBuilder<EnemyShield>& t) {
    t.Field("shieldRenderer", &EnemyShield::shieldRenderer).Field("shieldCollider", &EnemyShield::shieldCollider);
}

void EnemyShield::OnEnable() {
    Enemy::OnEnable();
    Enemy::Reset();
    if (auto* renderer = shieldRenderer.Get()) renderer->SetEnabled(true);
    if (auto* collider = shieldCollider.Get()) collider->SetEnabled(true);
}

bool EnemyShield::Kill(int group) {
    if (auto* renderer = shieldRenderer.Get()) renderer->SetEnabled(false);
    if (auto* collider = shieldCollider.Get()) collider->SetEnabled(false);
    if (auto* changer = GetComponent<EnemyBehaviourChanger>()) changer->EnableDeadTrigger();
    // A shield that is part of another ghost is never marked dead and raises no kill event. One in play on its
    // own would then never go back to the pool, and the battle could never end.
    if (!IsDead() && IsSpawnedByManager()) Enemy::Kill(group);
    return true;
}

bool EnemyShield::IsSpawnedByManager() const {
    const EnemyManager* manager = engine::FindObjectOfType<EnemyManager>();
    if (!manager) return false;
    const auto& spawned = manager->SpawnedEnemies();
    return std::any_of(spawned.begin(), spawned.end(), [this](const Ref<Enemy>& e) { return e.Get() == this; });
}
