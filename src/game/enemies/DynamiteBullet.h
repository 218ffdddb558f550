#pragma once
// The miner ghost's dynamite: held, thrown along its path and exploding around where it lands. Here: the
// announcement of an explosion that reached the living player, which the HUD's dust cloud answers.
#include "game/enemies/PathBullet.h"

class DynamiteBullet : public PathBullet {
    NAURO_TYPE(DynamiteBullet, PathBullet)
public:
    // An explosion reached the living player.
    static inline Event<DynamiteBullet*> EventBulletExplodedOnPlayer;
};
