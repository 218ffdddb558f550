#pragma once
// The Glorb's intro played on the beam weapon itself: it waits for the weapon's body to exist, settles on it,
// holds the weapon still while its animation plays and removes itself when that animation ends.
#include "engine/anim/Animator.h"
#include "game/Prelude.h"

class QuorilGun;

class GlorbIntro : public engine::Component {
    NAURO_TYPE(GlorbIntro, engine::Component)
public:
    static constexpr const char* GUN_BODY_NAME = "Gun_body";

    Ref<engine::Animator> animator;

    static void Describe(TypeBuilder<GlorbIntro>& t) { t.Field("animator", &GlorbIntro::animator); }

    Transform* GunBody() const { return _gunBody.Get(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void HandleStateEnded(engine::Animator* stateAnimator, engine::AnimatorStateInfo info, int layer);
    void SetFirstChildActive(bool active);

    Ref<Transform> _gunBody;
    Ref<QuorilGun> _quorilGun;
    Subscriptions _subs{this};
};
