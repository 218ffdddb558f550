/*
 * Scans the weak points under the ghost and keeps the nearest one that is active, alive, shootable
 * and has an enabled collider. Nothing is remembered between calls, so the target can change from
 * one to the next.
 */
#include "app/AutopilotWeakPoints.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyWeakPoint.h"

namespace app {

std::optional<engine::Vector3> AutopilotWeakPoints::Target(const Enemy& ghost, const engine::Vector3& eye) const {
    if (ghost.IsStaggered()) return std::nullopt;
    std::optional<engine::Vector3> best;
    float bestDistance = 0.0f;
    for (EnemyWeakPoint* point : ghost.GetGameObject().GetComponentsInChildren<EnemyWeakPoint>()) {
        if (!point->Active() || point->IsDead() || !point->isShootable) continue;
        const engine::Collider* collider = point->GetComponent<engine::Collider>();
        if (!collider || !collider->IsEnabled()) continue;
        const engine::Vector3 at = collider->GetBounds().center;
        const float distance = glm::length(at - eye);
        // `!best` admits the first candidate at whatever distance; on a tie the earlier one stays.
        if (!best || distance < bestDistance) {
            best = at;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace app
