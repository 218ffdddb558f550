/*
 * Adds health and contact damage to a projectile. The Damage overloads all end in RPCDamage;
 * there, in Kill and on a destroying hit, the _onDestroyOrHit bindings run before DestroyBullet.
 * Awake records the starting health and the child's local position, and OnEnable and OnDisable put
 * them back, so one instance can serve many flights.
 */
#include "game/enemies/PhysicalBullet.h"

#include "engine/net/Network.h"
#include "engine/physics/Collider.h"
#include "game/player/Player.h"

void PhysicalBullet::Describe(TypeBuilder<PhysicalBullet>& t) {
    t.Field("health", &PhysicalBullet::health)
        .Field("isShootable", &PhysicalBullet::isShootable)
        .Field("destroyOnHit", &PhysicalBullet::destroyOnHit)
        .Field("tagToHit", &PhysicalBullet::tagToHit)
        .Field("destroyInFrontOfTagObject", &PhysicalBullet::destroyInFrontOfTagObject)
        .Field("destroyForwardOffset", &PhysicalBullet::destroyForwardOffset)
        .Field("dontDamage", &PhysicalBullet::dontDamage)
        .Field("transformOffset", &PhysicalBullet::transformOffset)
        .Field("_onDestroyOrHit", &PhysicalBullet::_onDestroyOrHit);
    t.Method("RPCDamage", &PhysicalBullet::RPCDamage);
}

void PhysicalBullet::Awake() {
    Bullet::Awake();
    _initHealth = _health = health;
    _collider = GetComponent<engine::Collider>();
    if (const Transform* offset = transformOffset.Get()) _initTransformOffsetLocalPosition = offset->GetLocalPosition();
    // Only the master client switches the collider on; on other clients it keeps the state it
    // already has.
    if (engine::Collider* c = _collider.Get(); c && engine::net::Network::IsMasterClient()) c->SetEnabled(true);
}

void PhysicalBullet::OnEnable() {
    Bullet::OnEnable();
    // A shot brought down by the beam comes back whole: re-use must not keep the health of its last flight.
    _health = _initHealth;
    if (engine::Collider* c = _collider.Get(); c && engine::net::Network::IsMasterClient()) c->SetEnabled(true);
}

void PhysicalBullet::OnDisable() {
    Bullet::OnDisable();
    if (Transform* offset = transformOffset.Get()) offset->SetLocalPosition(_initTransformOffsetLocalPosition);
}

void PhysicalBullet::Damage(int damage) { RPCDamage(damage); }
void PhysicalBullet::Damage(int damage, int) { RPCDamage(damage); }
void PhysicalBullet::Damage(int damage, int, std::optional<Vector3>, int) { RPCDamage(damage); }

void PhysicalBullet::RPCDamage(int damage) {
    _health -= damage;
    // Zero already counts as destroyed: health 3 survives a hit of 2 and ends with a further hit
    // of 1.
    if (_health <= 0) {
        _onDestroyOrHit.Invoke();
        DestroyBullet();
    }
}

bool PhysicalBullet::Kill() { return Kill(-1); }

// Ignores the group and the health left, and reports success in every case.
bool PhysicalBullet::Kill(int) {
    _onDestroyOrHit.Invoke();
    DestroyBullet();
    return true;
}

void PhysicalBullet::OnTriggerEnter(engine::Collider& other) {
    GameObject& touched = other.GetGameObject();
    // Other tags leave before the collider is switched off below, so they don't use up the
    // flight's one touch.
    if (!touched.CompareTag(tagToHit)) return;
    // Deactivation restores the template's damage; the hit deals what this shot was fired with.
    const int hitDamage = damage;
    if (destroyOnHit) {
        if (destroyInFrontOfTagObject) {
            const Transform& t = touched.GetTransform();
            // The move comes before the bindings, so one that reads the bullet's position finds
            // the spot in front of the object.
            GetTransform().SetPosition(t.GetPosition() + t.GetForward() * destroyForwardOffset);
        }
        _onDestroyOrHit.Invoke();
        DestroyBullet();
    }
    // One touch per flight.
    if (engine::Collider* c = _collider.Get()) c->SetEnabled(false);
    if (dontDamage) return;
    // The touched collider may sit on a child of the player, so the search goes up through the
    // parents. A tagged object with no Player there takes no damage.
    if (Player* player = touched.GetComponentInParent<Player>()) {
        player->Damage(hitDamage, false);
        _onDestroyOrHit.Invoke();
    }
}
