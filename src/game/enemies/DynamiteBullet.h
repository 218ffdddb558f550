#pragma once
// The miner ghost's dynamite: it waits in the miner's hand (speed 0, attached to the hand joint a frame after it is
// set up), is thrown on the miner's animation event, and explodes at the end of its flight, when shot down or on
// touching what it is made to hit, hurting the miner and the player when they are close. It vanishes without an
// explosion when the miner is stopped while holding it.
#include <string>
#include <vector>

#include "engine/anim/StateMachineBehaviour.h"
#include "game/enemies/Enemy.h" // the miner is held by Ref
#include "game/enemies/PathBullet.h"

namespace engine {
class Animator;
}
class EnemyBehaviourShooter;
class Player;

class DynamiteBullet : public PathBullet {
    NAURO_TYPE(DynamiteBullet, PathBullet)
public:
    // An explosion reached the living player.
    static inline Event<DynamiteBullet*> EventBulletExplodedOnPlayer;

    // The explosion's object: hidden at each set-up, scaled to explosionRadius.
    Ref<GameObject> explosionContainer;
    float explosionRadius = 1.0f;
    // Factor on `damage` for the damage done to the miner.
    float damageMultiplierOnSelf = 2.0f;
    // Largest distance (metres, 3D) from the miner at which the explosion hurts it.
    float enemyDamageDistance = 1.0f;
    // Largest distance on the floor plane (heights ignored) from the player at which the explosion hurts the player.
    float playerDamageDistance = 1.0f;
    // Custom trigger names of the miner that make a held dynamite vanish.
    std::string holeTriggerName;
    std::string minerHideTriggerName;
    bool rotateOnEnable = false;
    bool dontChangeParentOnSetup = false;
    bool disableWhenMinerChangesState = false;
    // Degrees added to the hand joint's angles when the dynamite is aligned to the hand.
    Vector3 jointRotationOffset{0.0f};
    int framesDelayUntilDisappearByEvent = 1;

    static void Describe(TypeBuilder<DynamiteBullet>& t);

    // Explodes instead of simply ending its flight.
    void DestroyBullet() override;
    void Setup();
    void SetExplosionRadius(float radius);
    void Explode();
    void DisableColliders();
    // Ends the flight without an explosion (the end of the explosion's animation).
    void Disable();

    void HandleEventOnStateEnded(engine::Animator* animator, engine::AnimatorStateInfo info, int layer);
    void DisableIfStopped(Enemy* enemy);
    void DisableIfStoppedOwnBullet(Enemy* enemy, int group, int damage);
    void DisableIfStoppedCustomTrigger(std::string trigger);
    void BulletAnimationEventCallback(EnemyBehaviourShooter* shooter);
    // Matches Player.EventPlayerDamaged; nothing subscribes it.
    void DisableIfPlayerHit(int damage, bool isTouchDamage);

    bool IsExploding() const { return _isExploding; }
    bool WasThrown() const { return _wasThrown; }
    Enemy* Miner() const;
    // The miner this dynamite belongs to; when none is set, set-up takes the scene's first miner ghost.
    void Miner(Enemy* miner);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    // The plain end of a flight: no explosion.
    void EndWithoutExplosion() { Bullet::DestroyBullet(); }
    void VanishLater();

    Ref<engine::Animator> _animator;
    std::vector<Ref<engine::Collider>> _collidersList;
    Ref<Enemy> _minerEnemy;
    Ref<Player> _player;
    bool _wasThrown = false;
    bool _followJointRotation = false;
    bool _isExploding = false;
    Ref<Transform> _jointTransform;
    Ref<Transform> _originalParent;
    bool _interrupted = false;
    Subscriptions _subs{this};
};
