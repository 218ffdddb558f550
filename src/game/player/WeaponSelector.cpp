/*
 * Keeps the shown hand tools in step with one equipped state, which events from the gun, the slime
 * effect, the player and the pause panel change through SetWeaponEquipped. Slime stores the
 * current set and restores it on clearing. The trap is not shown directly: equipping it swings
 * this object aside, and the end of that tween calls ShowTrap. Hiding the gun can raise the lasso
 * event while a switch is still running, so the order in which the state fields are written
 * matters throughout.
 */
#include "game/player/WeaponSelector.h"

#include "engine/tween/Tween.h"
#include "game/effects/Slime2DScreenEffect.h"
#include "game/player/LumoGoggles.h"
#include "game/player/Player.h"
#include "game/player/QuorilGun.h"
#include "game/player/Trap.h"
#include "game/player/VeskMeter.h"
#include "game/ui/PausePanel.h"

using E = WeaponSelector::E_WEAPON_EQUIPPED;

void WeaponSelector::Describe(engine::TypeBuilder<WeaponSelector>& t) {
    t.Field("weaponsContainer", &WeaponSelector::weaponsContainer)
        .Field("quorilGun", &WeaponSelector::quorilGun)
        .Field("trap", &WeaponSelector::trap)
        .Field("veskMeter", &WeaponSelector::veskMeter)
        .Field("lumoGoggles", &WeaponSelector::lumoGoggles)
        .Field("weaponSwitchTime", &WeaponSelector::weaponSwitchTime);
    // RotateQuorilGunToSide names ShowTrap as a string for its tween's completion, so this
    // registration must match it.
    t.Method("ShowTrap", &WeaponSelector::ShowTrap)
        .Method("EnabledSlime", &WeaponSelector::EnabledSlime)
        .Method("ClearedSlime", &WeaponSelector::ClearedSlime)
        .Method("ResetWeaponsContainerParent", &WeaponSelector::ResetWeaponsContainerParent);
}

std::string WeaponSelector::WeaponName(E weapon) {
    switch (weapon) {
        case E::NONE:
            return "NONE";
        case E::QUORIL_GUN:
            return "QUORIL_GUN";
        case E::TRAP_ALONGSIDE_QUORIL_GUN:
            return "TRAP_ALONGSIDE_QUORIL_GUN";
        case E::VESK_METER:
            return "VESK_METER";
        case E::LUMO_GOGGLES:
            return "LUMO_GOGGLES";
    }
    // Reached for a number outside the enum, so a value of 7 is logged as 7 instead of failing.
    return std::to_string(static_cast<int>(weapon));
}

void WeaponSelector::Awake() {
    Instance = this;
    // Recorded before any movement lock or pause can move the container;
    // ResetWeaponsContainerParent returns to this parent.
    if (weaponsContainer) _initWeaponsContainerTransform = weaponsContainer->GetParent();
    // The scene search fills in just the references that were not assigned. A tool that is still
    // absent is logged and the selector goes on, since its later uses of the tools test for null.
    if (!quorilGun) quorilGun = engine::FindObjectOfType<QuorilGun>(true);
    if (!trap) trap = engine::FindObjectOfType<Trap>(true);
    if (!veskMeter) veskMeter = engine::FindObjectOfType<VeskMeter>(true);
    if (!lumoGoggles) lumoGoggles = engine::FindObjectOfType<LumoGoggles>(true);
    if (!quorilGun) Debug::LogError("QuorilGun NOT Found!");
    if (!trap) Debug::LogError("Trap NOT Found!");
    if (!veskMeter) Debug::LogError("VeskMeter NOT Found!");
    if (!lumoGoggles) Debug::LogError("Lumo Goggles NOT Found!");
}

void WeaponSelector::OnEnable() {
    _subs.Add(QuorilGun::EventEnemyLassoed, this, &WeaponSelector::HandleEventEnemyLassoed);
    _subs.Add(QuorilGun::EventWeaponLockedMovement, this, &WeaponSelector::HandleEventWeaponLockMovement);
    _subs.Add(Slime2DScreenEffect::EventSlimeActivated, this, &WeaponSelector::HandleEventSlimeActivated);
    _subs.Add(Player::EventPlayerKilled, this, &WeaponSelector::HandlePlayerKilled);
    _subs.Add(PausePanel::EventPauseMenuEnabled, this, &WeaponSelector::HandleEventPauseMenuEnabled);
    _subs.Add(PausePanel::EventPauseMenuDisable, this, &WeaponSelector::HandleEventPauseMenuDisable);
}

void WeaponSelector::Start() {
    // Straight off, without the tools' hide animations.
    if (quorilGun) quorilGun->GetGameObject().SetActive(false);
    if (trap) trap->GetGameObject().SetActive(false);
    if (veskMeter) veskMeter->GetGameObject().SetActive(false);
    if (lumoGoggles) lumoGoggles->GetGameObject().SetActive(false);
}

template <class T>
void WeaponSelector::ShowTool(const Ref<T>& tool) {
    if (tool) tool->Show();
}

template <class T>
void WeaponSelector::HideTool(const Ref<T>& tool) {
    if (tool) tool->Hide();
}

void WeaponSelector::ShowQuorilGun() const {
    if (quorilGun) quorilGun->Show();
}

void WeaponSelector::HideQuorilGun() const {
    if (quorilGun) quorilGun->Hide();
}

void WeaponSelector::HideTrap() const {
    if (trap) trap->Hide();
}

void WeaponSelector::SetWeaponEquipped(E weapon) {
    // Hiding the weapon releases a held ghost, and that release comes back here from inside this call.
    ++_equipDepth;
    SetWeaponEquippedNow(weapon);
    // A counter instead of a flag: when a nested call ends, the outer one still counts as under
    // way.
    --_equipDepth;
}

void WeaponSelector::SetWeaponEquippedNow(E weapon) {
    // Stored before any tool is touched, so a handler that runs from inside a Hide call already
    // sees the new state.
    _weaponEquipped = weapon;
    Debug::Log("[" + std::to_string(Time::frameCount) + "]: Player Equipping Weapon: " + WeaponName(weapon));
    switch (weapon) {
        case E::NONE:
            HideQuorilGun();
            HideTrap();
            HideTool(veskMeter);
            HideTool(lumoGoggles);
            // Turning back also cancels a swing still under way; otherwise its completion would
            // bring out the trap that was just hidden.
            if (_quorilIsRotatedToSide) RotateQuorilGunBackToBottom();
            break;
        case E::QUORIL_GUN:
            ShowQuorilGun();
            HideTrap();
            HideTool(veskMeter);
            HideTool(lumoGoggles);
            if (_quorilIsRotatedToSide) RotateQuorilGunBackToBottom();
            break;
        case E::TRAP_ALONGSIDE_QUORIL_GUN:
            // The trap itself is not shown in this case; it follows from the swing started below.
            HideTool(veskMeter);
            HideTool(lumoGoggles);
            ShowQuorilGun();
            // Already aside: the trap came out at the end of that turn and is not shown again.
            if (!_quorilIsRotatedToSide) RotateQuorilGunToSide();
            break;
        case E::VESK_METER:
            // Brings the holder upright and drops a pending ShowTrap, so the trap cannot appear
            // next to the meter.
            if (_quorilIsRotatedToSide) RotateQuorilGunBackToBottom();
            HideQuorilGun();
            HideTrap();
            HideTool(lumoGoggles);
            ShowTool(veskMeter);
            break;
        case E::LUMO_GOGGLES:
            HideQuorilGun();
            HideTrap();
            HideTool(veskMeter);
            ShowTool(lumoGoggles);
            break;
        default:
            // No tool is shown or hidden here, so the hands stay as they were.
            Debug::LogError("Weapon not defined!: " + WeaponName(weapon));
            break;
    }
}

void WeaponSelector::RotateQuorilGunToSide() {
    // Set when the swing starts, not when it ends, so a second request for the trap during the
    // swing does not restart it.
    _quorilIsRotatedToSide = true;
    engine::Tween::Kill(GetGameObject());
    // The whole selector object turns by 35 degrees about its z axis. With the default time of 1
    // s, the trap comes out one second after the lasso event that asked for it.
    engine::Tween::RotateLocal(GetTransform(), Vector3(0.0f, 0.0f, -35.0f), weaponSwitchTime)
        .SetEase(engine::Ease::OutSine)
        .OnComplete(GetGameObject(), "ShowTrap");
}

void WeaponSelector::RotateQuorilGunBackToBottom() {
    _quorilIsRotatedToSide = false;
    // Killing first also drops a turn aside still under way, and with it its pending ShowTrap.
    engine::Tween::Kill(GetGameObject());
    // Has no completion step, as nothing waits for the holder to be upright again.
    engine::Tween::RotateLocal(GetTransform(), Vector3(0.0f), weaponSwitchTime).SetEase(engine::Ease::OutSine);
}

void WeaponSelector::ShowTrap() {
    if (trap) trap->Show();
}

void WeaponSelector::SetWeaponsContainerParent(Transform* parent) {
    if (weaponsContainer) weaponsContainer->SetParent(parent, true);
}

// Goes back to the parent recorded in Awake, whatever the container was attached to in between.
void WeaponSelector::ResetWeaponsContainerParent() {
    if (weaponsContainer) weaponsContainer->SetParent(_initWeaponsContainerTransform.Get(), true);
}

void WeaponSelector::EnabledSlime() {
    // NONE is not stored, so a repeated call keeps the real tool. With the meter out, the first
    // call stores VESK_METER and empties the hands; a second finds NONE and leaves VESK_METER
    // stored for ClearedSlime.
    if (_weaponEquipped != E::NONE) _lastWeaponEquipped = _weaponEquipped;
    SetWeaponEquipped(E::NONE);
}

void WeaponSelector::ClearedSlime() { SetWeaponEquipped(_lastWeaponEquipped); }

void WeaponSelector::HandleEventSlimeActivated(bool enabled) {
    // Must be set before the tools change: hiding the gun can release a ghost, and
    // HandleEventEnemyLassoed reads this flag to choose its branch.
    _slimeActive = enabled;
    if (enabled)
        EnabledSlime();
    else
        ClearedSlime();
}

// A catch asks for the trap set. A release puts the trap away and returns to the gun alone, unless
// a capture, slime or a running tool change says otherwise.
void WeaponSelector::HandleEventEnemyLassoed(bool enemyLassoed) {
    if (enemyLassoed) {
        SetWeaponEquipped(E::TRAP_ALONGSIDE_QUORIL_GUN);
        return;
    }
    // A capture under way (from the pull on) counts as trapped too, so the trap is not called back mid-capture.
    if (trap && (trap->GhostTrapped() || trap->AnimatingEnemyTrapped())) return;
    // Take a switch to the meter with a ghost held: hiding the gun lands here at depth 1.
    // Equipping the gun now would show it again and store QUORIL_GUN, after which the outer call
    // would still bring out the meter, leaving both in hand.
    if (!_slimeActive) {
        if (trap) trap->ReturnTrap();
        // Released by a change of tools under way (the weapon's hide): that request wins.
        if (_equipDepth == 0) SetWeaponEquipped(E::QUORIL_GUN);
        return;
    }
    Debug::Log("SlimeActive true! Not selecting QuorilGun!");
    // When slime interrupts a lasso, EnabledSlime first stores TRAP_ALONGSIDE_QUORIL_GUN, then
    // hiding the gun leads here and replaces it. Once the slime clears, the gun returns alone,
    // because the ghost is gone.
    _lastWeaponEquipped = E::QUORIL_GUN;
    if (_quorilIsRotatedToSide) RotateQuorilGunBackToBottom();
}

// While locked, the container hangs under this object and follows its transform. Pausing uses the
// same switch, so the latest of these events decides the parent.
void WeaponSelector::HandleEventWeaponLockMovement(bool locked) {
    if (locked)
        SetWeaponsContainerParent(&GetTransform());
    else
        ResetWeaponsContainerParent();
}

void WeaponSelector::HandlePlayerKilled() {
    // A slime clearing after the death must not hand the tools back on the game-over screen.
    _lastWeaponEquipped = E::NONE;
    SetWeaponEquipped(E::NONE);
}

void WeaponSelector::HandleEventPauseMenuEnabled() { SetWeaponsContainerParent(&GetTransform()); }

void WeaponSelector::HandleEventPauseMenuDisable() { ResetWeaponsContainerParent(); }
