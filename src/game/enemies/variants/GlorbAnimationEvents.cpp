/*
 * Animation clips call these handlers by the names registered in Describe. Two of them only log
 * the text their kind passed to the constructor; ForceShoot goes on to the shooter that Awake
 * looked up on the parent object.
 */
#include "game/enemies/variants/GlorbAnimationEvents.h"

#include "game/behaviours/EnemyBehaviourShooter.h"

void GlorbAnimationEvents::Describe(TypeBuilder<GlorbAnimationEvents>& t) {
    t.Method("VomitObjectAnimationEvent", &GlorbAnimationEvents::VomitObjectAnimationEvent)
        .Method("AteObjectAnimationEvent", &GlorbAnimationEvents::AteObjectAnimationEvent)
        .Method("ForceShoot", &GlorbAnimationEvents::ForceShoot);
}

void GlorbAnimationEvents::Awake() {
    const Transform* parent = GetTransform().GetParent();
    _enemyBehaviourShooter = parent ? parent->GetGameObject().GetComponent<EnemyBehaviourShooter>() : nullptr;
}

void GlorbAnimationEvents::VomitObjectAnimationEvent() { Debug::Log(_vomitLog); }

void GlorbAnimationEvents::AteObjectAnimationEvent() { Debug::Log(_ateLog); }

void GlorbAnimationEvents::ForceShoot() {
    // With no parent, or no shooter on it, the event is dropped.
    if (EnemyBehaviourShooter* shooter = _enemyBehaviourShooter.Get()) shooter->AnimationEventShoot();
}
