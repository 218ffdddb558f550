#pragma once
// Clip-event relays of the two glorb kinds: the small ghost's and the eating ghost's throw animations tell their
// shooter node when to let go, and say when they spit out or swallow what they carry.
#include "game/Prelude.h"

class EnemyBehaviourShooter;

// What both relays do; each kind names itself in its logs.
class GlorbAnimationEvents : public engine::Component {
    NAURO_TYPE(GlorbAnimationEvents, engine::Component)
public:
    static void Describe(TypeBuilder<GlorbAnimationEvents>& t);

    void VomitObjectAnimationEvent();
    void AteObjectAnimationEvent();
    void ForceShoot();

protected:
    GlorbAnimationEvents(const char* vomitLog, const char* ateLog) : _vomitLog(vomitLog), _ateLog(ateLog) {}
    void Awake() override;

private:
    const char* _vomitLog;
    const char* _ateLog;
    Ref<EnemyBehaviourShooter> _enemyBehaviourShooter;
};

class MiniGlorbAnimationEvents : public GlorbAnimationEvents {
    NAURO_TYPE(MiniGlorbAnimationEvents, GlorbAnimationEvents)
public:
    MiniGlorbAnimationEvents()
        : GlorbAnimationEvents(" * MiniGlorb Animation Event: VomitObjectAnimationEvent()",
                               " * MiniGlorbAnimationEvent: AteObjectAnimationEvent()") {}
};

class GulporAnimationEvents : public GlorbAnimationEvents {
    NAURO_TYPE(GulporAnimationEvents, GlorbAnimationEvents)
public:
    GulporAnimationEvents()
        : GlorbAnimationEvents(" * Gulpor Animation Event: VomitObjectAnimationEvent()",
                               " * GulporAnimationEvent: AteObjectAnimationEvent()") {}
};
