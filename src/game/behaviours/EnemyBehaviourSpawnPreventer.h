#pragma once
// Holds back the enemy manager's spawning while any ghost carrying this node is active. The count is shared by
// every preventer over all ghosts; each node takes its share when its object becomes active and gives it back
// when the object becomes inactive or is destroyed, so spawning is never left blocked.
#include "game/behaviours/EnemyBehaviour.h"

class EnemyBehaviourSpawnPreventer : public EnemyBehaviour {
    NAURO_TYPE(EnemyBehaviourSpawnPreventer, EnemyBehaviour)
public:
    enum class EPREVENT_TARGET { ALL = 0 };

    // False when the first preventer becomes active, true when the last one goes.
    static inline Event<bool> EventAllowSpawn;
    static inline Event<bool> EventAllowPullRelic;

    EPREVENT_TARGET preventTarget = EPREVENT_TARGET::ALL;

    static void Describe(TypeBuilder<EnemyBehaviourSpawnPreventer>& t);

    void BehaviourUpdate() override {}
    // The number of active preventers over all ghosts.
    static int ActiveCount() { return _counter; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Release();

    static inline int _counter = 0;
    // Whether this node holds one share of the count.
    bool _counted = false;
};
