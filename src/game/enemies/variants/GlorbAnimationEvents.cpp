#include "game/enemies/variants/GlorbAnimationEvents.h"

#include "game/behaviours/EnemyBehaviourShooter.h"

namespace {
EnemyBehaviourShooter* ParentShooter(const engine::Component& relay) {
    const Transform* parent = relay.GetTransform().GetParent();
    return parent ? parent->GetGameObject().GetComponent<EnemyBehaviourShooter>() : nullptr;
}

void Shoot(const Ref<EnemyBehaviourShooter>& shooter) {
    if (EnemyBehaviourShooter* s = shooter.Get()) s->AnimationEventShoot();
}
} // namespace

void MiniGlorbAnimationEvents::Describe(TypeBuilder<MiniGlorbAnimationEvents>& t) {
    t.Method("VomitObjectAnimationEvent", &MiniGlorbAnimationEvents::VomitObjectAnimationEvent)
        .Method("AteObjectAnimationEvent", &MiniGlorbAnimationEvents::AteObjectAnimationEvent)
        .Method("ForceShoot", &MiniGlorbAnimationEvents::ForceShoot);
}

void MiniGlorbAnimationEvents::Awake() { _enemyBehaviourShooter = ParentShooter(*this); }

void MiniGlorbAnimationEvents::VomitObjectAnimationEvent() {
    Debug::Log(" * MiniGlorb Animation Event: VomitObjectAnimationEvent()");
}

void MiniGlorbAnimationEvents::AteObjectAnimationEvent() {
    Debug::Log(" * MiniGlorbAnimationEvent: AteObjectAnimationEvent()");
}

void MiniGlorbAnimationEvents::ForceShoot() { Shoot(_enemyBehaviourShooter); }

void GulporAnimationEvents::Describe(TypeBuilder<GulporAnimationEvents>& t) {
    t.Method("VomitObjectAnimationEvent", &GulporAnimationEvents::VomitObjectAnimationEvent)
        .Method("AteObjectAnimationEvent", &GulporAnimationEvents::AteObjectAnimationEvent)
        .Method("ForceShoot", &GulporAnimationEvents::ForceShoot);
}

void GulporAnimationEvents::Awake() { _enemyBehaviourShooter = ParentShooter(*this); }

void GulporAnimationEvents::VomitObjectAnimationEvent() {
    Debug::Log(" * Gulpor Animation Event: VomitObjectAnimationEvent()");
}

void GulporAnimationEvents::AteObjectAnimationEvent() {
    Debug::Log(" * GulporAnimationEvent: AteObjectAnimationEvent()");
}

void GulporAnimationEvents::ForceShoot() { Shoot(_enemyBehaviourShooter); }
