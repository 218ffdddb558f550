/*
 * Moves a pooled projectile each frame, either forward or along a path, and ends it by age or by
 * the path parameter passing 1. Deactivation puts back damage, speed and scale as Awake recorded
 * them, so changes made for one shot do not leak into the next. A path may be set before
 * activation, because OnEnable resets the parameter but not the path flag.
 */
#include "game/enemies/Bullet.h"

#include <algorithm>

void Bullet::Describe(TypeBuilder<Bullet>& t) {
    t.Field("bulletSpeed", &Bullet::bulletSpeed)
        .Field("bulletLifetime", &Bullet::bulletLifetime)
        .Field("scaleLerpEnd", &Bullet::scaleLerpEnd)
        .Field("damage", &Bullet::damage)
        .Field("lockToHorizontalAxis", &Bullet::lockToHorizontalAxis);
    t.Method("DestroyBullet", &Bullet::DestroyBullet).Method("ResetInitScale", &Bullet::ResetInitScale);
}

void Bullet::Awake() {
    _initDamage = damage;
    _initBulletSpeed = bulletSpeed;
    _initScale = GetTransform().GetLocalScale();
}

void Bullet::OnEnable() {
    _lerpValue = 0.0f;
    // Both start at the same time and only the first advances in Update, so their difference is
    // the age in seconds.
    _bulletInitLifetime = _bulletCurrentLifetime = Time::time;
    _destroyingBullet = false;
    if (EventBulletSpawned.HasListeners()) EventBulletSpawned.Raise(this);
}

void Bullet::OnDisable() {
    _destroyingBullet = false;
    _followPath = false;
    damage = _initDamage;
    bulletSpeed = _initBulletSpeed;
    GetTransform().SetLocalScale(_initScale);
}

void Bullet::SetPath(const Vector3& initPos, const Vector3& finalPos) {
    _initPos = initPos;
    _finalPos = finalPos;
    // PathEnd prefers a living transform, so one left from an earlier path would override the
    // fixed point.
    _finalPosTransform = nullptr;
    _followPath = true;
}

void Bullet::SetPath(const Vector3& initPos, Transform* finalPosTransform) {
    _initPos = initPos;
    _finalPosTransform = finalPosTransform;
    _followPath = true;
}

void Bullet::DestroyBullet() {
    // The flag is raised before the event, so a listener that calls back in here does not raise it
    // twice.
    if (EventBulletDestroyed.HasListeners() && !_destroyingBullet) {
        _destroyingBullet = true;
        EventBulletDestroyed.Raise(this);
        _finalPosTransform = nullptr;
    }
    GetGameObject().SetActive(false);
}

Vector3 Bullet::PathEnd() const {
    if (const Transform* end = _finalPosTransform.Get()) return end->GetPosition();
    return _finalPos;
}

void Bullet::ScaleAlongPath() {
    const float t = Mathf::Clamp01(_lerpValue);
    // Linear blend: from scale 0.5 to scaleLerpEnd 1, a parameter of 0.5 gives 0.75.
    GetTransform().SetLocalScale(_initScale + (Vector3(scaleLerpEnd) - _initScale) * t);
}

void Bullet::LockHorizontal() {
    if (!lockToHorizontalAxis) return;
    const Vector3 e = GetTransform().GetLocalEulerAngles();
    GetTransform().SetLocalEulerAngles(Vector3(0.0f, e.y, e.z));
}

void Bullet::StraightStep(float dt) {
    Transform& t = GetTransform();
    t.SetPosition(t.GetPosition() + t.GetForward() * (dt * bulletSpeed));
}

void Bullet::Update() {
    if (_destroyingBullet) return;
    const float dt = Time::deltaTime;
    if (_followPath) {
        GetTransform().SetPosition(_initPos + (PathEnd() - _initPos) * Mathf::Clamp01(_lerpValue));
        // The parameter ignores distance: at bulletSpeed 0.5 a path takes about two seconds,
        // however long it is.
        _lerpValue += dt * bulletSpeed;
        ScaleAlongPath();
    } else {
        StraightStep(dt);
    }
    LockHorizontal();
    _bulletInitLifetime += dt;
    if (_bulletInitLifetime - _bulletCurrentLifetime >= bulletLifetime || _lerpValue > 1.0f) DestroyBullet();
}
