#pragma once
// A coloured collider on a ghost that holds a share of the ghost's health. The weak-points node builds, damages,
// resets and recolours it; the beam hurts the owning ghost when it hits one. It springs back after a push, flashes
// when damaged and fades out when it dies.
#include <optional>

#include "engine/net/NetworkBehaviour.h"
#include "engine/render/Material.h"
#include "game/Prelude.h"
#include "game/enemies/IDamageable.h"

namespace engine {
class Renderer;
}
class EnemyBehaviourWeakPoints;

class EnemyWeakPoint : public engine::net::NetworkBehaviour, public IDamageable {
    NAURO_TYPE(EnemyWeakPoint, engine::net::NetworkBehaviour)
public:
    static constexpr float _DAMAGE_LERP_SPEED = 0.25f;
    static constexpr float _DYING_SCALE_LERP_SPEED = 0.25f;
    static constexpr float _DYING_COLOR_LERP_SPEED = 2.0f;
    static constexpr float _MAX_SCALE = 1.0f;
    static constexpr float kDamageFlashSpeed = 6.0f; // per second

    static inline Event<EnemyWeakPoint*> EventWeakpointSetup;
    static inline Event<EnemyWeakPoint*, int, int> EventWeakpointDamaged; // weak point, group, damage
    static inline Event<int, float> EventWeakpointKilled;                 // group, seconds alive
    static inline Event<EnemyWeakPoint*> EventWeakpointEnabled;
    static inline Event<EnemyWeakPoint*> EventWeakpointDisabled;

    bool isShootable = false;
    float damagePushbackRotationForce = 0.0f; // degrees; its sign flips at random
    Color interactibleColor{1.0f};
    Vector3 arrowOffset{0.0f, 0.15f, 0.0f};

    static void Describe(TypeBuilder<EnemyWeakPoint>& t);

    void Setup(EnemyBehaviourWeakPoints* behaviour, int initHealth, float damagePushForce, const Color& color,
               bool showHealthBars, bool useSideArrow, bool startsUnshootable);
    // Lowers health and flashes; kills at zero.
    void ForcedDamage(int damage, int group);
    // Back to full health, colour and scale (only while Active).
    void Reset();
    void SetColor(const Color& color);
    // An inactive weak point shows the clear colour and skips its frame step, resets and activation steps.
    void SetActive(bool value);
    void SetInitHealth(int initHealth) { _initHealth = initHealth; }
    void SetHealth(int health) { _health = health; }

    // IDamageable: damage goes to the owning node, which hurts the ghost and then this weak point.
    int InitHealth() const override { return _initHealth; }
    int Health() const override { return _health; }
    void Damage(int damage) override { Damage(damage, -1); }
    void Damage(int damage, int group) override;
    void Damage(int damage, int, std::optional<Vector3>, int) override { Damage(damage, -1); }
    bool Kill() override { return Kill(-1); }
    bool Kill(int group) override;
    bool IsShootable() override { return isShootable; }
    bool IsAbsorbable() override { return true; }

    bool IsDead() const { return _isDead; }
    bool Active() const { return _active; }
    bool ShowHealthBars() const { return _showHealthBars; }
    bool ShowingVisualDamage() const { return _showingVisualDamage; }
    Vector3 ArrowPosition() const { return GetTransform().GetPosition() + arrowOffset; }
    EnemyBehaviourWeakPoints* AssignedBehaviour() const { return _assignedBehaviour.Get(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ShowingVisualDamage(bool value);
    void DamageFlashStep();
    void DeathFadeStep();
    void Push();

    int _initHealth = 0;
    int _health = 0;
    bool _isDead = false;
    bool _active = true;
    Quaternion _initLocalRot = engine::QuaternionIdentity;
    bool _showingVisualDamage = false;
    Color _damageColor = engine::Colors::red;
    engine::MaterialPropertyBlock _propBlock;
    Ref<engine::Renderer> _renderer;
    float _colorLerpValue = 0.0f;
    Ref<EnemyBehaviourWeakPoints> _assignedBehaviour;
    Vector3 _initScale{1.0f};
    Color _clearColor = engine::Colors::black;
    bool _showHealthBars = false;
    float _spawnTime = 0.0f;
    bool _startsUnshootable = false;
};
