#pragma once
// The shooter node's announcements of an attack; the node itself comes with the shooter behaviours.
#include "game/Prelude.h"

class EnemyBehaviourShooter {
public:
    // The shooting enemy's object.
    static inline Event<GameObject*> EventShoot;
    static inline Event<GameObject*> EventPrepareShoot;
};
