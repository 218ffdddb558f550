/*
 * Awake hides the first child and looks up the weapon, then Update polls by name until the body
 * object appears. Once found, the intro moves under it, shows the child and locks the weapon. The
 * end of a state on its own animator unlocks the weapon and destroys this object.
 */
#include "game/enemies/variants/GlorbIntro.h"

#include "game/enemies/AnimatorScripts.h"
#include "game/player/QuorilGun.h"

void GlorbIntro::SetFirstChildActive(bool active) {
    Transform& t = GetTransform();
    if (t.GetChildCount() > 0) t.GetChild(0)->GetGameObject().SetActive(active);
}

void GlorbIntro::Awake() {
    SetFirstChildActive(false);
    _quorilGun = engine::FindObjectOfType<QuorilGun>(true);
}

void GlorbIntro::OnEnable() {
    _subs.Add(AnimatorStateMachineBehaviourEvents::EventOnStateEnded, this, &GlorbIntro::HandleStateEnded);
}

void GlorbIntro::OnDisable() { _subs.Clear(); }

void GlorbIntro::Update() {
    // The stored body doubles as the done flag, so attaching and locking happen once while that
    // body exists.
    if (_gunBody) return;
    GameObject* body = GameObject::Find(GUN_BODY_NAME);
    if (!body) return;
    _gunBody = &body->GetTransform();
    Transform& t = GetTransform();
    t.SetParent(_gunBody.Get(), false);
    t.SetLocalPosition(Vector3(0.0f));
    t.SetLocalRotation(engine::QuaternionIdentity);
    t.SetLocalScale(Vector3(1.0f));
    SetFirstChildActive(true);
    if (QuorilGun* gun = _quorilGun.Get()) gun->LockMovement();
}

void GlorbIntro::HandleStateEnded(engine::Animator* stateAnimator, engine::AnimatorStateInfo, int) {
    // The event is shared by all listeners, so other animators' states are filtered out here.
    if (!stateAnimator || stateAnimator != animator.Get()) return;
    if (QuorilGun* gun = _quorilGun.Get()) gun->UnlockMovement();
    engine::Destroy(&GetGameObject());
}
