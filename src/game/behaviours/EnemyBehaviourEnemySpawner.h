#pragma once
// The enemy-spawner node's announcements; the node itself comes with the spawner behaviours.
#include "game/Prelude.h"

class Enemy;

class EnemyBehaviourEnemySpawner {
public:
    // The spawning enemy's object, once per enemy it spawned.
    static inline Event<GameObject*> EventEnemySpawned;
    // A child a spawner made was killed.
    static inline Event<Enemy*> EventChildEnemyKilled;
};
