#pragma once
// The spawn-path node's announcement that an enemy reached the end of its path; the node itself comes with the
// movement behaviours.
#include "game/Prelude.h"

class EnemyBehaviourSpawnPath {
public:
    // The enemy's object.
    static inline Event<GameObject*> EventReachedFinalSpawnPosition;
};
