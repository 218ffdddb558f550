/*
 * Enabling switches the animator, root motion, shadow and body mesh on; disabling and killing each
 * switch off only some of them, so OnEnable has to restore the full set before the ghost is used
 * again. Particle touches are not handled at once but queued with SystemManager for a set number
 * of frames.
 */
#include "game/enemies/variants/MiniGlorbEnemy.h"

#include "game/framework/SystemManager.h"
#include "game/player/utilities/SceneHooks.h"

void MiniGlorbEnemy::Describe(TypeBuilder<MiniGlorbEnemy>& t) {
    t.Field("miniglorbSkinnedMeshRenderer", &MiniGlorbEnemy::miniglorbSkinnedMeshRenderer)
        .Field("shadowProjector", &MiniGlorbEnemy::shadowProjector)
        .Field("framesDelayForScorchmarksTouch", &MiniGlorbEnemy::framesDelayForScorchmarksTouch);
    t.Method("InstaKill", &MiniGlorbEnemy::InstaKill).Method("SetAnimatorSpeed", &MiniGlorbEnemy::SetAnimatorSpeed);
}

void MiniGlorbEnemy::Awake() {
    Enemy::Awake();
    _rootMotionApply = GetComponentInChildren<RootMotionApply>(true);
}

void MiniGlorbEnemy::OnEnable() {
    Enemy::OnEnable();
    Transform& t = GetTransform();
    // Only the world x is tested: a ghost at about x = 0 is put on its parent's origin whatever
    // its y and z, and one placed elsewhere keeps its position.
    if (Mathf::Approximately(t.GetPosition().x, 0.0f)) t.SetLocalPosition(Vector3(0.0f));
    if (engine::Animator* animator = GetAnimator()) animator->SetEnabled(true);
    if (RootMotionApply* rootMotion = _rootMotionApply.Get()) rootMotion->SetEnabled(true);
    if (engine::Projector* shadow = shadowProjector.Get()) shadow->GetGameObject().SetActive(true);
    if (engine::SkinnedMeshRenderer* body = miniglorbSkinnedMeshRenderer.Get()) body->GetGameObject().SetActive(true);
}

void MiniGlorbEnemy::OnDisable() {
    Enemy::OnDisable();
    if (engine::Animator* animator = GetAnimator()) {
        animator->SetEnabled(false);
        // A speed set through SetAnimatorSpeed would otherwise carry over into the next time the
        // ghost is enabled.
        animator->speed = 1.0f;
    }
}

void MiniGlorbEnemy::OnParticleCollision(GameObject&) {
    SystemManager* system = SystemManager::Instance();
    // Without a SystemManager there is nothing to run the delay, so the touch is dropped.
    if (!system) return;
    // Each touching particle leaves its own mark, so each one is felt on its own.
    Ref<MiniGlorbEnemy> self(this);
    // The ghost may be gone before the delay ends, so the callback holds a Ref and tests it rather
    // than using a bare this.
    system->NextFramesExecution(framesDelayForScorchmarksTouch, [self] {
        if (self) self->SendTouchedScorchEvent();
    });
}

bool MiniGlorbEnemy::Kill(int group) {
    Enemy::Kill(group);
    // Root motion and the shadow stop here, but the animator and the body mesh are left as they
    // are. The base's result is not passed on; the caller gets true.
    if (RootMotionApply* rootMotion = _rootMotionApply.Get()) rootMotion->SetEnabled(false);
    if (engine::Projector* shadow = shadowProjector.Get()) shadow->GetGameObject().SetActive(false);
    return true;
}

bool MiniGlorbEnemy::IsDoingAttackingAnimation() {
    engine::Animator* animator = GetAnimator();
    if (!animator) return false;
    // Either hand counts as an attack. A controller may lack one of the two parameters, so each is
    // checked for existence before it is read.
    for (const char* name : {_ANIM_PARAM_ATTACKING_NAME, _ANIM_PARAM_ATTACKING_NAME_V2})
        if (animator->HasParameter(name) && animator->GetBool(name)) return true;
    return false;
}

void MiniGlorbEnemy::SetAnimatorSpeed(float value) {
    if (engine::Animator* animator = GetAnimator()) animator->speed = value;
}
