#pragma once
// A projectile with a body: it hurts the player's body collider on contact (through the player's own refusal
// windows) and, when shootable, the beam can shoot it down.
#include <optional>
#include <string>

#include "game/enemies/Bullet.h"
#include "game/enemies/IDamageable.h"

namespace engine {
class Collider;
}

class PhysicalBullet : public Bullet, public IDamageable {
    NAURO_TYPE(PhysicalBullet, Bullet)
public:
    int health = 1;
    bool isShootable = false;
    // End the flight on touching an object tagged `tagToHit`.
    bool destroyOnHit = true;
    std::string tagToHit = "Player";
    // On such a hit, first move to the touched object's position plus its forward axis times the offset.
    bool destroyInFrontOfTagObject = false;
    float destroyForwardOffset = 0.0f;
    // Touch without damage.
    bool dontDamage = false;
    // A child whose local position is restored at each deactivation.
    Ref<Transform> transformOffset;
    // Content bindings run when the projectile is destroyed, killed or hurts the player.
    CallbackList _onDestroyOrHit;

    static void Describe(TypeBuilder<PhysicalBullet>& t);

    // IDamageable.
    int InitHealth() const override { return _initHealth; }
    int Health() const override { return _health; }
    void Damage(int damage) override;
    void Damage(int damage, int group) override;
    void Damage(int damage, int group, std::optional<Vector3> hitPos, int viewID) override;
    bool Kill() override;
    bool Kill(int group) override;
    bool IsShootable() override { return isShootable && !_destroyingBullet; }
    bool IsAbsorbable() override { return false; }

    // The remote call behind Damage, run here at once (this device is the master).
    void RPCDamage(int damage);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider& other) override;

    Ref<engine::Collider> _collider;

private:
    int _initHealth = 1;
    int _health = 1;
    Vector3 _initTransformOffsetLocalPosition{0.0f};
};
