#pragma once
// The eating ghost: while it is to be captured it staggers instead of dying, and it takes the player's body
// collider away for as long as it stays staggered, so its last attacks cannot hurt the player.
#include "game/enemies/Enemy.h"

class Player;

class GulporEnemy : public Enemy {
    NAURO_TYPE(GulporEnemy, Enemy)
public:
    static void Describe(TypeBuilder<GulporEnemy>& t);

    bool Kill(int group) override;
    void SoftReset() override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void HandlePlayerKilled() { _playerWasKilled = true; }
    void SetPlayerCollider(bool enabled);

    Ref<Player> _player;
    bool _playerWasKilled = false;
    Subscriptions _subs{this};
};
