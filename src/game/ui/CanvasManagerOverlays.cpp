// The canvas manager's making of the per-enemy overlays: health bars and attack and confused warnings.
#include <algorithm>

#include "game/effects/ScreenShaker.h"
#include "game/enemies/AttackWarning.h"
#include "game/enemies/ConfusedWarning.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyWeakPoint.h"
#include "game/enemies/HealthBar.h"
#include "game/ui/CanvasManager.h"

namespace {
template <class T>
bool HasOverlayFor(const std::vector<Ref<T>>& list, const Enemy* enemy) {
    return std::any_of(list.begin(), list.end(), [&](const Ref<T>& o) { return o && o->GetEnemy() == enemy; });
}
} // namespace

void CanvasManager::SubscribeEnemyOverlays() {
    _overlaySubs.Add(Enemy::EventEnemyEnabled, this, &CanvasManager::HandleEventEnemyEnabled);
    _overlaySubs.Add(EnemyWeakPoint::EventWeakpointSetup, this, &CanvasManager::HandleEventWeakpointSetup);
}

template <class T>
T* CanvasManager::MakeOverlay(Template* prefab, Transform* parent) {
    if (!prefab) return nullptr;
    GameObject* go = engine::Instantiate(*prefab, parent);
    if (!go) return nullptr;
    T* overlay = go->GetComponent<T>();
    if (!overlay) Debug::LogError("ERROR: the template '" + prefab->name + "' has no " + T::StaticType().name);
    return overlay;
}

void CanvasManager::HandleEventEnemyEnabled(Enemy* enemy) {
    if (!enemy) return;
    if (enemy->showHealthBar && !HasOverlayFor(_healthBarsOnSceneList, enemy))
        if (auto* bar = MakeOverlay<HealthBar>(healthBarPrefab, healthBarsContainer.Get())) {
            bar->Setup(enemy);
            _healthBarsOnSceneList.emplace_back(bar);
        }
    if (!HasOverlayFor(_attackWarningsOnSceneList, enemy))
        if (auto* warning = MakeOverlay<AttackWarning>(attackWarningPrefab, warningsContainer.Get())) {
            warning->Setup(enemy);
            _attackWarningsOnSceneList.emplace_back(warning);
        }
    if (!HasOverlayFor(_confusedWarningsOnSceneList, enemy))
        if (auto* warning = MakeOverlay<ConfusedWarning>(confusedWarningPrefab, warningsContainer.Get())) {
            warning->Setup(enemy);
            _confusedWarningsOnSceneList.emplace_back(warning);
        }
    // The hit flash takes the colour of the last enemy enabled.
    if (screenShaker) screenShaker->SetColor(enemy->screenShakeColor);
}

void CanvasManager::HandleEventWeakpointSetup(EnemyWeakPoint* enemyWeakPoint) {
    if (!enemyWeakPoint || !enemyWeakPoint->ShowHealthBars()) return;
    // The weak-points node sets its weak points up each time a pooled ghost comes back: one bar each, set up
    // again, instead of a new bar piled on the old ones at every return.
    for (const Ref<HealthBar>& bar : _weakPointHealthBarsOnSceneList)
        if (bar && bar->GetWeakPoint() == enemyWeakPoint) {
            bar->Setup(enemyWeakPoint);
            return;
        }
    if (auto* bar = MakeOverlay<HealthBar>(healthBarPrefab, healthBarsContainer.Get())) {
        bar->Setup(enemyWeakPoint);
        _weakPointHealthBarsOnSceneList.emplace_back(bar);
    }
}
