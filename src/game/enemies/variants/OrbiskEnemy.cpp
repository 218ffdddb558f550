/*
 * Enabling turns touch damage off and schedules the placement 0.1 seconds later, which puts the
 * enemy in front of the player and then gives the damage setting back. Disabling cancels a pending
 * placement and restores the same setting.
 */
#include "game/enemies/variants/OrbiskEnemy.h"

#include "engine/math/VectorMath.h"
#include "engine/render/ImageEffects.h"
#include "game/behaviours/EnemyBehaviourSpawnPath.h"
#include "game/player/Player.h"
#include "game/player/QuorilGun.h"

void OrbiskEnemy::Describe(TypeBuilder<OrbiskEnemy>& t) {
    // Invoke and CancelInvoke name this method by string, so the three strings must stay equal.
    t.Method("SetupInitialOrbiskPosition", &OrbiskEnemy::SetupInitialOrbiskPosition);
}

void OrbiskEnemy::OnEnable() {
    Enemy::OnEnable();
    _initCanDamagePlayerOnTouch = canDamagePlayerOnTouch;
    canDamagePlayerOnTouch = false;
    Invoke("SetupInitialOrbiskPosition", 0.1f);
}

void OrbiskEnemy::SetupInitialOrbiskPosition() {
    Player* player = engine::FindObjectOfType<Player>();
    if (!player) return;
    const Transform& p = player->GetTransform();
    Transform& t = GetTransform();
    t.SetRotation(engine::Euler(0.0f, p.GetEulerAngles().y, 0.0f));
    const Vector3 at = p.GetPosition();
    t.SetPosition(Vector3(at.x, 0.0f, at.z));
    // Without a spawn path the Orbisk stays at the player's feet, turned his way.
    if (const auto* path = GetComponent<EnemyBehaviourSpawnPath>()) {
        // The path's z is used as a distance along the new facing. With no parent, a player at (2,
        // 1, 3) facing along +z and a z of 5 put the Orbisk at (2, 0, 8).
        const Vector3 forward = engine::Normalized(t.GetForward());
        t.SetLocalPosition(t.GetLocalPosition() + forward * path->targetPosition.z);
    }
    canDamagePlayerOnTouch = _initCanDamagePlayerOnTouch;
}

void OrbiskEnemy::OnDisable() {
    Enemy::OnDisable();
    // If the object is disabled before the placement ran, the flag is still false; without this
    // line the next OnEnable would save that false as the original setting.
    canDamagePlayerOnTouch = _initCanDamagePlayerOnTouch;
    CancelInvoke("SetupInitialOrbiskPosition");
}

void OrbiskEnemy::Start() {
    if (QuorilGun* gun = engine::FindObjectOfType<QuorilGun>(true)) {
        if (engine::OutlineGlowEffect* highlight = gun->highlightFX.Get()) highlight->SetEnabled(true);
        Debug::Log("Quorilgun.highlightFX Enabled for Orbisk Battle ...");
    }
}
