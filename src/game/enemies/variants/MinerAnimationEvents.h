#pragma once
// The miner ghost's animation-event relay: its throw events name which of the miner's shooter nodes throws its
// dynamite now.
#include <vector>

#include "game/Prelude.h"

class EnemyBehaviourShooter;

class MinerAnimationEvents : public engine::Component {
    NAURO_TYPE(MinerAnimationEvents, engine::Component)
public:
    // The shooter node whose dynamite is thrown.
    static inline Event<EnemyBehaviourShooter*> EventDynamiteThrown;

    static void Describe(TypeBuilder<MinerAnimationEvents>& t);

    // Shooter nodes 0, 1, 2 and 3 of the miner.
    void ThrowSingleDynamite() { Throw(0); }
    void ThrowLeftDynamite() { Throw(1); }
    void ThrowRightDynamite() { Throw(2); }
    void ThrowDelayedDynamite() { Throw(3); }

protected:
    void Awake() override;

private:
    void Throw(size_t index);

    std::vector<Ref<EnemyBehaviourShooter>> _enemyBehaviourShooters;
};
