#include "app/AutopilotShield.h"

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyWeakPoint.h"

namespace app {

bool AutopilotShield::Blocked(const engine::Vector3& eye, const engine::Vector3& body, const Enemy& ghost) {
    const engine::Vector3 toBody = body - eye;
    const float distance = glm::length(toBody);
    bool blocked = false;
    engine::RaycastHit hit;
    if (distance > 1e-3f &&
        engine::Physics::Raycast(engine::Ray(eye, toBody / distance), hit, distance,
                                 engine::Physics::DefaultRaycastLayers, engine::QueryTriggerInteraction::Ignore)) {
        // What the beam would strike first: the ghost itself, or another ghost the beam can hurt, leaves the way
        // clear; a shield, a wall or the floor does not.
        const Enemy* owner = hit.collider ? hit.collider->GetComponentInParent<Enemy>() : nullptr;
        const bool weakPoint = hit.collider && hit.collider->GetComponent<EnemyWeakPoint>();
        blocked = owner != &ghost && !(owner && owner->isShootable) && !weakPoint;
    }
    if (blocked && !_blocked) ++_waits;
    _blocked = blocked;
    return blocked;
}

} // namespace app
