#pragma once
// Clip-event relays of the two glorb kinds: the small ghost's and the eating ghost's throw animations tell their
// shooter node when to let go, and say when they spit out or swallow what they carry.
#include "game/Prelude.h"

class EnemyBehaviourShooter;

class MiniGlorbAnimationEvents : public engine::Component {
    NAURO_TYPE(MiniGlorbAnimationEvents, engine::Component)
public:
    static void Describe(TypeBuilder<MiniGlorbAnimationEvents>& t);

    void VomitObjectAnimationEvent();
    void AteObjectAnimationEvent();
    void ForceShoot();

protected:
    void Awake() override;

private:
    Ref<EnemyBehaviourShooter> _enemyBehaviourShooter;
};

class GulporAnimationEvents : public engine::Component {
    NAURO_TYPE(GulporAnimationEvents, engine::Component)
public:
    static void Describe(TypeBuilder<GulporAnimationEvents>& t);

    void VomitObjectAnimationEvent();
    void AteObjectAnimationEvent();
    void ForceShoot();

protected:
    void Awake() override;

private:
    Ref<EnemyBehaviourShooter> _enemyBehaviourShooter;
};
