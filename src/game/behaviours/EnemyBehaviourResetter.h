#pragma once
// The stats nodes of the behaviour graph: setting one of the enemy's tuning values by name, and resetting the
// enemy with the next set of parameters (a new phase).
#include "game/behaviours/EnemyBehaviour.h"

class EnemyBehaviourResetter {
public:
    // Raised after every reset with parameters; every running triggerable node of every enemy hears it.
    static inline Event<> EventEnemyResetWithParameters;
};
