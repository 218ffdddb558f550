#pragma once
// Owns the player's hand tools and shows exactly one set at a time: the beam weapon, the weapon swung aside with
// the capture trap, the detector meter or the vision goggles. It takes the tools away under slime and gives them
// back, and follows the beam's lasso to bring out or put back the trap.
#include <string>

#include "game/Prelude.h"

class LumoGoggles;
class QuorilGun;
class Trap;
class VeskMeter;

class WeaponSelector : public engine::Component {
    NAURO_TYPE(WeaponSelector, engine::Component)
public:
    enum class E_WEAPON_EQUIPPED {
        NONE = 0,
        QUORIL_GUN = 1,
        TRAP_ALONGSIDE_QUORIL_GUN = 2,
        VESK_METER = 3,
        LUMO_GOGGLES = 4
    };

    // The scene's selector, set when it is created.
    static inline Ref<WeaponSelector> Instance;

    Ref<Transform> weaponsContainer;
    Ref<QuorilGun> quorilGun;
    Ref<Trap> trap;
    Ref<VeskMeter> veskMeter;
    Ref<LumoGoggles> lumoGoggles;
    float weaponSwitchTime = 1.0f; // seconds of the swing aside and back

    static void Describe(engine::TypeBuilder<WeaponSelector>& t);

    // The only way to change the shown tool set.
    void SetWeaponEquipped(E_WEAPON_EQUIPPED weapon);
    E_WEAPON_EQUIPPED WeaponEquipped() const { return _weaponEquipped; }
    // Only stores.
    void WeaponEquipped(E_WEAPON_EQUIPPED weapon) { _weaponEquipped = weapon; }
    bool SlimeActive() const { return _slimeActive; }
    void SlimeActive(bool value) { _slimeActive = value; }
    E_WEAPON_EQUIPPED LastWeaponEquipped() const { return _lastWeaponEquipped; }
    bool QuorilIsRotatedToSide() const { return _quorilIsRotatedToSide; }

    void SetWeaponsContainerParent(Transform* parent);
    void ResetWeaponsContainerParent();
    // Called when the swing aside completes.
    void ShowTrap();
    // The slime steps without touching the slime flag (for content bindings).
    void EnabledSlime();
    void ClearedSlime();

    void HandleEventSlimeActivated(bool enabled);
    void HandleEventEnemyLassoed(bool enemyLassoed);
    void HandleEventWeaponLockMovement(bool locked);
    void HandlePlayerKilled();
    void HandleEventPauseMenuEnabled();
    void HandleEventPauseMenuDisable();

    static std::string WeaponName(E_WEAPON_EQUIPPED weapon);

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;

private:
    void SetWeaponEquippedNow(E_WEAPON_EQUIPPED weapon);
    void RotateQuorilGunToSide();
    void RotateQuorilGunBackToBottom();
    template <class T>
    static void ShowTool(const Ref<T>& tool);
    template <class T>
    static void HideTool(const Ref<T>& tool);
    void HideQuorilGun() const;
    void ShowQuorilGun() const;
    void HideTrap() const;

    bool _quorilIsRotatedToSide = false;
    E_WEAPON_EQUIPPED _lastWeaponEquipped = E_WEAPON_EQUIPPED::NONE;
    bool _slimeActive = false;
    int _equipDepth = 0; // SetWeaponEquipped calls under way
    Ref<Transform> _initWeaponsContainerTransform;
    E_WEAPON_EQUIPPED _weaponEquipped = E_WEAPON_EQUIPPED::NONE;
    Subscriptions _subs{this};
};
