#pragma once
// An enemy's projectile: flies straight along its forward axis or along a path between two points, ages in game
// time and ends its flight by raising its destroyed event and deactivating. It never destroys itself: the shooter
// that made it keeps it in a pool and fires it again.
#include "game/Prelude.h"

class Bullet : public engine::Component {
    NAURO_TYPE(Bullet, engine::Component)
public:
    // Any projectile became active.
    static inline Event<Bullet*> EventBulletSpawned;
    // This projectile ended its flight; its shooter returns it to the pool.
    Event<Bullet*> EventBulletDestroyed;

    // Straight flight: metres per second along the forward axis; path flight: path parameter per second.
    float bulletSpeed = 0.0f;
    // Seconds of flight after which the projectile ends.
    float bulletLifetime = 0.0f;
    // Uniform scale reached at the end of a path.
    float scaleLerpEnd = 1.0f;
    int damage = 1;
    // Keeps the local rotation about the x axis at 0.
    bool lockToHorizontalAxis = false;

    static void Describe(TypeBuilder<Bullet>& t);

    // A path to a fixed point; path flight from now on.
    virtual void SetPath(const Vector3& initPos, const Vector3& finalPos);
    // A path to where a moving transform is each frame (the fixed end point is left as it was).
    virtual void SetPath(const Vector3& initPos, Transform* finalPosTransform);
    // Ends the flight: the destroyed event (once, when someone listens), then deactivation.
    virtual void DestroyBullet();
    // The current local scale becomes the one restored at deactivation.
    void ResetInitScale() { _initScale = GetTransform().GetLocalScale(); }
    bool IsDestroyingBullet() const { return _destroyingBullet; }
    bool FollowsPath() const { return _followPath; }
    float LerpValue() const { return _lerpValue; }
    int InitDamage() const { return _initDamage; }
    float InitBulletSpeed() const { return _initBulletSpeed; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // The end of a path now: the moving transform while it lives, else the fixed point.
    Vector3 PathEnd() const;
    void ScaleAlongPath();
    void LockHorizontal();
    // Straight flight, the horizontal lock and the lifetime, shared by the projectile kinds.
    void StraightStep(float dt);

    bool _destroyingBullet = false;
    float _bulletInitLifetime = 0.0f;
    float _bulletCurrentLifetime = 0.0f;
    int _initDamage = 1;
    float _initBulletSpeed = 0.0f;
    Vector3 _initPos{0.0f};
    Vector3 _finalPos{0.0f};
    Ref<Transform> _finalPosTransform;
    float _lerpValue = 0.0f;
    bool _followPath = false;
    Vector3 _initScale{1.0f};
};
