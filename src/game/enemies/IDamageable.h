#pragma once
// Anything the beam weapon can hurt: enemies, weak points and physical projectiles. Found on what the beam's ray
// hits with GetComponent<IDamageable>().
#include <optional>

#include "engine/math/Types.h"

class IDamageable {
public:
    virtual ~IDamageable() = default;

    // Health at creation, and now.
    virtual int InitHealth() const = 0;
    virtual int Health() const = 0;
    // Damage with no group (-1).
    virtual void Damage(int damage) = 0;
    // Damage tagged with a group number (-1 for none); the beam weapon uses this form.
    virtual void Damage(int damage, int group) = 0;
    // Hit position and view id are ignored by every implementation; the group passed on is -1.
    virtual void Damage(int damage, int group, std::optional<engine::Vector3> hitPos, int viewID) = 0;
    // Kill with group -1.
    virtual bool Kill() = 0;
    // True when the object died.
    virtual bool Kill(int group) = 0;
    // The beam may damage it now.
    virtual bool IsShootable() = 0;
    virtual bool IsAbsorbable() = 0;
};
