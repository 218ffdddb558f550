#pragma once
// A second beam controller, driven by an animator state machine instead of a per-frame routine: a touch sets the
// animator bool "triggerPressed", and the state behaviours below call the controller while their state runs. In
// Shooting the beam reaches out along the weapon's forward axis to the first surface or tagged target and the heat
// rises; in ReadyToShoot and Overheat the beam shrinks back and the heat falls. It deals no damage and has no
// lasso; content can place it instead of the beam weapon. QuorilgunAudioHeat turns the heat into a mixer pitch.
#include <array>
#include <span>

#include "engine/anim/StateMachineBehaviour.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/Prelude.h"

namespace engine {
class Animator;
class AudioMixerGroup;
class Material;
class MeshRenderer;
class ParticleSystem;
} // namespace engine
namespace NauroAR::Utilities {
class SmoothFollow;
}
class PressData;
class ReleaseData;

namespace NauroAR::Weapons {

// Heat to pitch: the mixer's exposed float "QuorilgunPitch" follows the heat while the beam is used.
class QuorilgunAudioHeat : public engine::Component {
    NAURO_TYPE(QuorilgunAudioHeat, engine::Component)
public:
    static constexpr const char* kPitchParameter = "QuorilgunPitch";

    engine::AudioMixerGroup* heatMixerGroup = nullptr;
    bool incrementing = false;
    float pitchFactor = 0.01f;
    bool wasShooting = false;
    bool overheatReached = false;

    static void Describe(engine::TypeBuilder<QuorilgunAudioHeat>& t);

    void HeatIncrease(float heat);
    void HeatDecrease(float heat);
    void OverheatReached() { overheatReached = true; }

private:
    void SetPitch(float pitch) const;
};

class QuorilGunController : public engine::Component {
    NAURO_TYPE(QuorilGunController, engine::Component)
public:
    struct QuorilgunTarget {
        Ref<Transform> transform;
    };
    // The look of the beam lines in one mode (for the content; the controller does not apply it).
    struct BeamConfig {
        engine::Material* coreMaterial = nullptr;
        engine::Material* outerMaterial = nullptr;
        engine::Material* lightingSortMaterial = nullptr;
        engine::Material* coreSortMaterial = nullptr;
        float coreDefaultAmplitude = 0.0f;
        float coreHitAmplitude = 0.0f;
        float outerDefaultAmplitude = 0.0f;
        float outerHitAmplitude = 0.0f;
        float lightingSortDefaultAmplitude = 0.0f;
        float lightingSortHitAmplitude = 0.0f;
        float coreSortDefaultAmplitude = 0.0f;
        float coreSortHitAmplitude = 0.0f;
        static void Describe(engine::TypeBuilder<BeamConfig>& t);
    };

    static constexpr float changePositionQuorilgunDuration = 1.0f; // seconds both followers smooth
    static constexpr const char* kHeatParameter = "heat";
    static constexpr const char* kTriggerPressedParameter = "triggerPressed";
    static constexpr size_t kMaxAimHits = 16;

    Ref<Transform> beamEnd;
    Ref<Transform> beamStart;
    Ref<Transform> beamFX;
    float followSpeed = 10.0f;
    Ref<engine::MeshRenderer> heatBar;     // optional: "_Amount" = heat / maxHeatQuorilGun
    Ref<engine::ParticleSystem> heatMarks; // scorch marks, with an audio source on the same object
    bool lassoMode = false;                // the heat holds while set
    Ref<NauroAR::Utilities::SmoothFollow> primarySmoothFollow;
    Ref<NauroAR::Utilities::SmoothFollow> secondarySmoothFollow;
    Ref<QuorilgunAudioHeat> audioHeat;
    BeamConfig normalBeamConfig;
    BeamConfig lassoBeamConfig;
    bool shooting = false;
    bool targetLocked = false;
    float aimDistance = 0.0f;
    float heatIncrement = 20.0f; // per second
    float heatDecrement = 20.0f; // per second
    float turnOffBeamSqrDistance = 0.01f;
    float maxBeamDistance = 10.0f;
    int layerMask = -1; // replaced at creation by "ghost", "planesDetected" and "projectile"
    float maxHeatQuorilGun = 100.0f;
    float heatMarksDisplacementFromSurface = 0.001f;
    float heatMarksRateOverDistance = 30.0f;
    float shootDelay = 0.2f;
    bool primaryTool = false;
    bool targetTrapped = false;
    bool targetBeingTrapped = false;
    int damageLevel = 0;
    bool shootEnabled = false;

    static void Describe(engine::TypeBuilder<QuorilGunController>& t);

    float Heat() const { return _heat; }
    void Heat(float value) { _heat = value; }
    float Damage() const { return _damage; }
    const QuorilgunTarget* CurrentAimTarget() const { return _hasAimTarget ? &_currentAimTarget : nullptr; }
    // This frame's aim-ray hits, nearest first.
    std::span<const engine::RaycastHit> RaycastHits() const { return {_raycastHits.data(), _raycastHitCount}; }

    void StartShooting();
    void StopShooting();
    // The Shooting state's frame: the beam reaches out and the heat rises.
    void ShootUpdate();
    // The other states' frame: the beam shrinks back and switches off near its start.
    void TurnOffBeamUpdate();
    void HeatUpdate(bool increment);
    void ReleaseTarget();
    void TargetLost();
    void TargetEscapedHandler();
    void TargetTrapStartedHandler() { targetBeingTrapped = true; }
    void TargetTrappedHandler();
    void TargetTrappedReset() { targetTrapped = false; }
    void OnPlayerWasHit() { ++damageLevel; }
    void DisableShoot(bool overheated);
    void EnableShoot() { shootEnabled = true; }
    // Both followers smooth for a second while the primary or the secondary one takes the tool.
    void StartSwapSmoothFollow();
    bool IsSwappingSmoothFollow() const { return _swapSmoothFollowRoutine.IsRunning(); }
    void WeakPointLockUpdate() {}
    void SetLassoActive(bool) {}
    void CheckToggleLasso() {}
    void PlayBeamLoopSound(int) {}
    void UpdateGrabDistance() {}

    void HandleEventPress(const PressData& press);
    void HandleEventRelease(const ReleaseData& release);
    bool InputSubscribed() const { return !_inputSubs.Empty(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    Routine SwapSmoothFollow();
    Routine ShootDelayRoutine();
    void SetScorchEmission(bool on);
    void StepTowards(Transform& end, const Vector3& goal) const;

    float _heat = 0.0f;
    float _damage = 1.0f;
    QuorilgunTarget _currentAimTarget;
    bool _hasAimTarget = false;
    QuorilgunTarget _currentShootTarget;
    bool _hasShootTarget = false;
    std::array<engine::RaycastHit, kMaxAimHits> _raycastHits{};
    size_t _raycastHitCount = 0;
    Ref<engine::Animator> _animator;
    bool _scorchEmitting = false;
    RoutineHandle _swapSmoothFollowRoutine;
    // Kept across deactivation on purpose (a press while hidden still reaches the animator), added once and
    // removed with the controller.
    Subscriptions _inputSubs;
};

namespace States {

// Base of the beam controller's state behaviours: entering a state finds the controller on the animator's object.
class BaseWeaponState : public engine::StateMachineBehaviour {
    NAURO_TYPE(BaseWeaponState, engine::StateMachineBehaviour)
public:
    Ref<QuorilGunController> quorilGun; // the controller on the animator's object, found on entering

    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layerIndex) override;
};

class ReadyToShoot : public BaseWeaponState {
    NAURO_TYPE(ReadyToShoot, BaseWeaponState)
public:
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layerIndex) override;
    void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layerIndex) override;
};

class Shooting : public BaseWeaponState {
    NAURO_TYPE(Shooting, BaseWeaponState)
public:
    void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layerIndex) override;
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layerIndex) override;
};

class Overheat : public BaseWeaponState {
    NAURO_TYPE(Overheat, BaseWeaponState)
public:
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layerIndex) override;
    void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layerIndex) override;
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layerIndex) override;
};

} // namespace States

} // namespace NauroAR::Weapons
