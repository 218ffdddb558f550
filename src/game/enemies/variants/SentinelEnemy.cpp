/*
 * Moves the sentinel in front of the player shortly after it is enabled, tells whether an attack
 * animation is running, and passes animation calls on to the animators of its eyes and shield. The
 * capsule stays off between OnEnable and SetupPosition, so nothing collides with the sentinel
 * where it first appeared.
 */
#include "game/enemies/variants/SentinelEnemy.h"

#include "game/player/Player.h"

void SentinelEnemy::Describe(TypeBuilder<SentinelEnemy>& t) {
    t.Field("distanceFromPlayer", &SentinelEnemy::distanceFromPlayer)
        .Field("_capsuleCollider", &SentinelEnemy::_capsuleCollider);
    t.Method("SetupPosition", &SentinelEnemy::SetupPosition);
}

void SentinelEnemy::OnEnable() {
    Enemy::OnEnable();
    if (!_capsuleCollider) _capsuleCollider = GetComponentInChildren<engine::CapsuleCollider>(true);
    if (engine::CapsuleCollider* capsule = _capsuleCollider.Get()) capsule->SetEnabled(false);
    // The delayed call goes by name, so this string and the one registered in Describe have to
    // change together.
    Invoke("SetupPosition", 0.1f);
}

void SentinelEnemy::SetupPosition() {
    if (Player* player = engine::FindObjectOfType<Player>(true)) {
        const Transform& p = player->GetTransform();
        const Vector3 at = p.GetPosition();
        const Vector3 forward = p.GetForward();
        Transform& t = GetTransform();
        // Keeps the sentinel's own height. With the player at (1, 1.6, 3), forward (0, 0, 1) and a
        // distance of 2, it lands at x 1, z 5.
        t.SetPosition(
            Vector3(at.x + forward.x * distanceFromPlayer, t.GetPosition().y, at.z + forward.z * distanceFromPlayer));
        // Turned after the move, since the facing depends on the new position.
        t.LookAt(p);
    }
    // Outside the player check, so the capsule comes back even when no player was found.
    if (engine::CapsuleCollider* capsule = _capsuleCollider.Get()) capsule->SetEnabled(true);
}

void SentinelEnemy::OnDisable() {
    Enemy::OnDisable();
    if (GameObject* scare = scareObject.Get()) scare->SetActive(false);
}

bool SentinelEnemy::IsDoingAttackingAnimation() {
    engine::Animator* animator = GetAnimator();
    if (!animator) return false;
    // HasParameter comes first because an animator need not carry all three flags.
    for (const char* name :
         {_ANIM_PARAM_ATTACKING_NAME, _ANIM_PARAM_ATTACKING_NAME_V2, _ANIM_PARAM_ATTACKING_NAME_V2_SPEED})
        if (animator->HasParameter(name) && animator->GetBool(name)) return true;
    return false;
}

void SentinelEyeController::PlaySentinelEyes() { SentinelEyesCanvas::ShowEyes(); }

void SentinelEyesCanvas::ShowEyes() {
    SentinelEyesCanvas* canvas = _instance.Get();
    if (!canvas) return;
    if (engine::Animator* animator = canvas->_animator.Get()) animator->SetTrigger("FireThemUp");
}

void SentinelShieldAnimatorController::ActivateShield() {
    if (engine::Animator* animator = _animator.Get()) animator->SetBool("IsShieldActive", true);
}

void SentinelShieldAnimatorController::DeactivateShield() {
    if (engine::Animator* animator = _animator.Get()) animator->SetBool("IsShieldActive", false);
}
