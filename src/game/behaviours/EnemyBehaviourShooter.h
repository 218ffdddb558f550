#pragma once
// The shooter nodes. EnemyBehaviourShooter fires straight projectiles on its own clock (or when an animation asks):
// each shot is announced, waits its start-up time, then fires one projectile, a spread ring, fixed extra
// directions or a timed burst of such volleys. EnemyBehaviourPathShooter throws one arc projectile each time it is
// enabled. Both keep a pool of projectiles that grows on demand; a projectile that ends its flight goes back to its
// shooter's pool after a delay.
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "game/behaviours/EnemyBehaviour.h"

class Bullet;
class PathBullet;

// The pool both shooter kinds share in shape: made at creation under a holder object, grown when exhausted,
// returned to after a delay of game time. A return still pending when its projectile is fired again is cancelled,
// so it can never pull the new flight back.
template <class B>
struct ShooterPool {
    std::vector<Ref<B>> bullets;
    std::vector<RoutineHandle> returns; // parallel to bullets
    Ref<Transform> holder;

    int IndexOf(const Bullet* bullet) const;
};

class EnemyBehaviourShooter : public EnemyBehaviour {
    NAURO_TYPE(EnemyBehaviourShooter, EnemyBehaviour)
public:
    static constexpr const char* _BULLET_POOL_NAME = "ShooterBehaviour_BulletPool";

    // The shooting enemy's object.
    static inline Event<GameObject*> EventShoot;
    static inline Event<GameObject*> EventPrepareShoot;
    static inline Event<GameObject*> EventShootEnded;

    // Resource name of the projectile template ("Templates/Enemies/Projectiles/...").
    std::string enemyBulletName;
    int bulletPoolSize = 0;
    float minShootingInterval = 10.0f;
    float maxShootingInterval = 15.0f;
    // Volleys per shot; above 1 the shot is a burst.
    float bulletBurst = 1.0f;
    float burstInterval = 0.25f;
    float bulletSpeed = 1.0f;
    bool useRandomBulletSpeed = false;
    float minRandomBulletSpeed = 1.0f;
    float maxRandomBulletSpeed = 1.0f;
    // Seconds after which a fired projectile is released (its speed, aim and parent).
    float bulletSpeedDelay = 0.0f;
    bool removeFromParentAfterDelay = false;
    // Seconds between the announcement and the shot.
    float attackStartup = 0.0f;
    // Projectiles per volley; above 1 the volley is a spread ring.
    float spreadBulletCount = 1.0f;
    float spreadAngle = 15.0f;
    float spreadAngleOffset = 0.0f;
    // The muzzle; the node's own object when unset.
    Ref<Transform> shootingFromTransform;
    bool spawnAsChildOfTransform = false;
    float returnToPoolDelay = 0.8f;
    // Extra yaw angles in degrees: each volley direction is fired once per angle.
    std::vector<float> shootingDirections;
    // Aim jitter limits in degrees: x about the world x axis, y about the world up axis.
    Vector3 randomDirectionModifier{0.0f};
    bool waitForAnimationStart = false;
    std::string attackAnimationStateName;
    // Never shoot on the clock; shots come only from AnimationEventShoot.
    bool shootByAnimationEvent = false;

    static void Describe(TypeBuilder<EnemyBehaviourShooter>& t);

    void BehaviourUpdate() override;
    void Reset() override;
    void EnableBehaviour() override;
    void DisableBehaviour() override;
    void ForceDisableBehaviour() override;

    // A shot at once, when shots come from animation events; otherwise nothing.
    void AnimationEventShoot();
    bool IsBulletInPool(const Bullet* bullet) const;
    void HandleEventAnimationOnStateEnter(engine::Animator* animator, engine::AnimatorStateInfo info, int layer);
    // Back to the pool after returnToPoolDelay seconds of game time.
    void ReturnBulletToPool(Bullet* bullet);
    void ReturnBulletToPoolImmediate(Bullet* bullet);
    // The projectile's set-up: damage and speed for this shot, placed at `position` facing `direction` (the
    // node's own position and forward when absent), then switched on or off.
    void CallRemoteBulletSetActive(Bullet* bullet, bool active, float damageMultiplier, float speedMultiplier,
                                   std::optional<Vector3> position = std::nullopt,
                                   std::optional<Vector3> direction = std::nullopt);
    // The shooter clock: game time in seconds.
    float GetTime() const { return Time::time; }

    const std::vector<Ref<Bullet>>& BulletPool() const { return _pool.bullets; }
    float ShootingInterval() const { return _shootingInterval; }
    bool IsPreparingShot() const { return _preparingShot; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Transform& Muzzle() { return shootingFromTransform ? *shootingFromTransform : GetTransform(); }
    Bullet* MakeBullet();
    void Shoot();
    void Volley();
    void SpawnBullet();
    void SpawnSpread();
    void SpawnBullet(const Vector3& direction);
    void SingleSpawnBullet(const Vector3& direction);
    Routine SpawnBurst();
    Routine ReturnRoutine(Ref<Bullet> bullet, float delay);
    void RearmClock() { _lastShootingTime = GetTime() - _shootingInterval; }
    float DrawSpeed();
    void StopBurst();

    ShooterPool<Bullet> _pool;
    float _lastShootingTime = 0.0f;
    float _shootingInterval = 0.0f;
    float _beforeStartupTime = 0.0f;
    bool _preparingShot = false;
    bool _animationStateStarted = false;
    RoutineHandle _burstRoutine;
    std::vector<Ref<Bullet>> _bulletsOnSpread;
    Subscriptions _subs{this};
};

class EnemyBehaviourPathShooter : public EnemyBehaviour {
    NAURO_TYPE(EnemyBehaviourPathShooter, EnemyBehaviour)
public:
    static constexpr const char* _BULLET_POOL_NAME = "ShooterBehaviour_BulletPool";
    static inline Event<GameObject*> EventShoot;

    std::string enemyBulletName;
    int bulletPoolSize = 0;
    float bulletAnimationTime = 3.0f;
    float returnToPoolDelay = 0.8f;
    Ref<Transform> shootingFromTransform;
    Ref<Transform> animDestinationTransform;
    float animHeight = 2.0f;
    // Arc height from the player's height plus offsetHeight, at least minAnimHeight.
    bool followNearestPlayerHeight = false;
    float minAnimHeight = 1.0f;
    float offsetHeight = 0.0f;

    static void Describe(TypeBuilder<EnemyBehaviourPathShooter>& t);

    // One throw, then the node switches itself off.
    void EnableBehaviour() override;
    void ReturnBulletToPool(Bullet* bullet);
    void ReturnBulletToPoolImmediate(Bullet* bullet);
    void CallRemoteBulletSetActive(Bullet* bullet, bool active, float damageMultiplier, float speedMultiplier,
                                   std::optional<Vector3> position = std::nullopt,
                                   std::optional<Vector3> direction = std::nullopt);
    const std::vector<Ref<PathBullet>>& BulletPool() const { return _pool.bullets; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Transform& Muzzle() { return shootingFromTransform ? *shootingFromTransform : GetTransform(); }
    PathBullet* MakeBullet();
    void SpawnBullet();
    Routine ReturnRoutine(Ref<Bullet> bullet, float delay);

    ShooterPool<PathBullet> _pool;
    Ref<Transform> _playerTransform;
    Subscriptions _subs{this};
};
