#pragma once
// The Orbisk: it appears straight ahead of the player, at the distance its spawn path names, and only starts to
// hurt on touch once it stands there.
#include "game/enemies/Enemy.h"

class OrbiskEnemy : public Enemy {
    NAURO_TYPE(OrbiskEnemy, Enemy)
public:
    static void Describe(TypeBuilder<OrbiskEnemy>& t);

    void SetupInitialOrbiskPosition();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    bool _initCanDamagePlayerOnTouch = true;
};
