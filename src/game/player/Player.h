#pragma once
// The person holding the phone: an integer health (the lives the HUD shows) that enemies' touch attacks and
// projectiles take through Damage, refusal windows after a hit, after the slime and at battle start, death at
// zero, healing, movement reports, tool selection forwarded to the selector, and each enemy's sudden-appearance
// object placed in front of the camera. One per game scene.
#include <limits>

#include "game/Prelude.h"
#include "game/episodes/EpisodePart.h"
#include "game/player/WeaponSelector.h"

namespace engine {
class Camera;
class Collider;
} // namespace engine
class AudioCaller;
class Enemy;
class GlitchCameraEffect;

class Player : public engine::Component {
    NAURO_TYPE(Player, engine::Component)
public:
    // Raised before health drops for an accepted hit: damage, touch flag.
    static inline Event<int, bool> EventPlayerDamaged;
    // The amount asked for, not the amount gained.
    static inline Event<int> EventPlayerHealed;
    static inline Event<> EventPlayerKilled;
    // Metres moved since the last report; only reported while someone listens.
    static inline Event<float> EventPlayerMoved;

    Ref<WeaponSelector> weaponSelector;
    // The player's sound player; entry 0 is the death sound.
    Ref<AudioCaller> audioCaller;
    // Anchor in front of the camera that screen-damage effects follow.
    Ref<Transform> screenShockParticlesRef;

    static void Describe(TypeBuilder<Player>& t);

    // Applies a hit unless the collider is off or a refusal window is open.
    void Damage(int damage, bool isTouchDamage);
    // Adds lives, kept between 0 and the maximum.
    void Heal(int healAmmount);
    void Kill();
    // The collider off (true) refuses every hit.
    void SetPlayerInvulnerable(bool value);
    // The collider exists and is off.
    bool IsInvulnerable() const;
    int Health() const { return _currentHealth; }
    void Health(int value) { _currentHealth = value; }
    bool IsDead() const { return _isDead; }
    void IsDead(bool value) { _isDead = value; }
    void SetWeaponEquipped(WeaponSelector::E_WEAPON_EQUIPPED weapon);
    void GlitchCamera();

    // Handlers.
    void HandleEventStartedEpisodePart(int index, EpisodePart::PartType episodePart);
    void HandleEventEpisodeRestarted();
    void HandleEventEnemyLassoed(bool lassoed);
    void HandleSlimeActivated(bool enabled);
    void HandleNewLifeAdded();
    void AssignScareToCamera(Enemy* enemy);

    // Game-time stamps of the refusal windows (read by tests and the debug overlay).
    float DamageCooldownStamp() const { return _currentDamageCooldownTime; }
    float SlimeCooldownStamp() const { return _currentSlimeCooldownTime; }
    float BattleStartedStamp() const { return _episodeBattleStartedTime; }
    engine::Collider* PlayerCollider() const { return _playerCollider.Get(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    static constexpr float kLargestFloat = std::numeric_limits<float>::max();

    bool _isDead = false;
    Ref<engine::Collider> _playerCollider;
    Ref<engine::Camera> _mainCam;
    Ref<GlitchCameraEffect> _mainCamGlitch;
    int _currentHealth = 0;
    Vector3 _lastPosition{0.0f};
    float _currentDamageCooldownTime = 0.0f;
    float _currentSlimeCooldownTime = 0.0f;
    float _episodeBattleStartedTime = 0.0f;
    Subscriptions _subs{this};
};
