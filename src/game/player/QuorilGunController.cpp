/*
 * Runs a beam weapon whose work is split between input, the frame update and the animator states.
 * Press and release change flags and an animator bool, while the state behaviours at the end call
 * the beam and heat methods for as long as their state lasts. Update casts the aim ray and stores
 * the hits; ShootUpdate reads the stored hits to place the beam end and the scorch marks. The heat
 * is shared by all of them: it goes to the animator as a float, to the heat bar as a fraction and
 * to QuorilgunAudioHeat as a pitch.
 */
#include "game/player/QuorilGunController.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/VectorMath.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "game/input/InputManager.h"
#include "game/player/utilities/SmoothFollow.h"

namespace NauroAR::Weapons {

// ---- QuorilgunAudioHeat ----

void QuorilgunAudioHeat::Describe(engine::TypeBuilder<QuorilgunAudioHeat>& t) {
    t.Field("heatMixerGroup", &QuorilgunAudioHeat::heatMixerGroup)
        .Field("incrementing", &QuorilgunAudioHeat::incrementing)
        .Field("pitchFactor", &QuorilgunAudioHeat::pitchFactor)
        .Field("wasShooting", &QuorilgunAudioHeat::wasShooting)
        .Field("overheatReached", &QuorilgunAudioHeat::overheatReached);
    t.Method("OverheatReached", &QuorilgunAudioHeat::OverheatReached);
}

void QuorilgunAudioHeat::SetPitch(float pitch) const {
    // Both the group and its mixer are optional; without either of them the heat still runs, just
    // with no pitch change.
    if (heatMixerGroup && heatMixerGroup->audioMixer) heatMixerGroup->audioMixer->SetFloat(kPitchParameter, pitch);
}

void QuorilgunAudioHeat::HeatIncrease(float heat) {
    // The flags change once at the start of a rise. Setting wasShooting here is what lets
    // HeatDecrease write a pitch later.
    if (!incrementing) {
        incrementing = true;
        wasShooting = true;
    }
    // With the default factor of 0.01, a heat of 50 gives a pitch value of 0.5.
    SetPitch(pitchFactor * heat);
}

void QuorilgunAudioHeat::HeatDecrease(float heat) {
    // Cooling calls also arrive while the weapon has been idle from the start; they leave the
    // mixer alone until a first heat rise.
    if (!wasShooting) return;
    incrementing = false;
    // HeatUpdate clamps the heat to exactly zero, so this end is reached. Clearing wasShooting
    // makes the following idle calls return at the top, which keeps the held pitch from being
    // overwritten with 0. Without an overheat the code falls through and writes 0 at zero heat.
    if (overheatReached && Mathf::Approximately(heat, 0.0f)) {
        // Cooled down after an overheat: the pitch stays where it was.
        wasShooting = false;
        overheatReached = false;
        return;
    }
    SetPitch(pitchFactor * heat);
}

// ---- QuorilGunController ----

void QuorilGunController::BeamConfig::Describe(engine::TypeBuilder<BeamConfig>& t) {
    t.Field("coreMaterial", &BeamConfig::coreMaterial)
        .Field("outerMaterial", &BeamConfig::outerMaterial)
        .Field("lightingSortMaterial", &BeamConfig::lightingSortMaterial)
        .Field("coreSortMaterial", &BeamConfig::coreSortMaterial)
        .Field("coreDefaultAmplitude", &BeamConfig::coreDefaultAmplitude)
        .Field("coreHitAmplitude", &BeamConfig::coreHitAmplitude)
        .Field("outerDefaultAmplitude", &BeamConfig::outerDefaultAmplitude)
        .Field("outerHitAmplitude", &BeamConfig::outerHitAmplitude)
        .Field("lightingSortDefaultAmplitude", &BeamConfig::lightingSortDefaultAmplitude)
        .Field("lightingSortHitAmplitude", &BeamConfig::lightingSortHitAmplitude)
        .Field("coreSortDefaultAmplitude", &BeamConfig::coreSortDefaultAmplitude)
        .Field("coreSortHitAmplitude", &BeamConfig::coreSortHitAmplitude);
}

void QuorilGunController::Describe(engine::TypeBuilder<QuorilGunController>& t) {
    // The field names equal the member names except for "damage", which is bound to the private
    // _damage.
    t.Field("beamEnd", &QuorilGunController::beamEnd)
        .Field("beamStart", &QuorilGunController::beamStart)
        .Field("beamFX", &QuorilGunController::beamFX)
        .Field("followSpeed", &QuorilGunController::followSpeed)
        .Field("heatBar", &QuorilGunController::heatBar)
        .Field("heatMarks", &QuorilGunController::heatMarks)
        .Field("lassoMode", &QuorilGunController::lassoMode)
        .Field("primarySmoothFollow", &QuorilGunController::primarySmoothFollow)
        .Field("secondarySmoothFollow", &QuorilGunController::secondarySmoothFollow)
        .Field("audioHeat", &QuorilGunController::audioHeat)
        .Field("normalBeamConfig", &QuorilGunController::normalBeamConfig)
        .Field("lassoBeamConfig", &QuorilGunController::lassoBeamConfig)
        .Field("heatIncrement", &QuorilGunController::heatIncrement)
        .Field("heatDecrement", &QuorilGunController::heatDecrement)
        .Field("turnOffBeamSqrDistance", &QuorilGunController::turnOffBeamSqrDistance)
        .Field("maxBeamDistance", &QuorilGunController::maxBeamDistance)
        .Field("damage", &QuorilGunController::_damage)
        .Field("maxHeatQuorilGun", &QuorilGunController::maxHeatQuorilGun)
        .Field("heatMarksDisplacementFromSurface", &QuorilGunController::heatMarksDisplacementFromSurface)
        .Field("heatMarksRateOverDistance", &QuorilGunController::heatMarksRateOverDistance)
        .Field("shootDelay", &QuorilGunController::shootDelay)
        .Field("primaryTool", &QuorilGunController::primaryTool);
    t.Method("StartShooting", &QuorilGunController::StartShooting)
        .Method("StopShooting", &QuorilGunController::StopShooting)
        .Method("ReleaseTarget", &QuorilGunController::ReleaseTarget)
        .Method("TargetLost", &QuorilGunController::TargetLost)
        .Method("TargetEscapedHandler", &QuorilGunController::TargetEscapedHandler)
        .Method("TargetTrapStartedHandler", &QuorilGunController::TargetTrapStartedHandler)
        .Method("TargetTrappedHandler", &QuorilGunController::TargetTrappedHandler)
        .Method("EnableShoot", &QuorilGunController::EnableShoot)
        .Method("StartSwapSmoothFollow", &QuorilGunController::StartSwapSmoothFollow);
}

void QuorilGunController::Awake() {
    SetScorchEmission(false);
    // The beam starts hidden; ShootUpdate shows these two objects and TurnOffBeamUpdate hides them
    // again.
    if (beamFX) beamFX->GetGameObject().SetActive(false);
    if (beamStart) beamStart->GetGameObject().SetActive(false);
    _animator = GetComponent<engine::Animator>();
    layerMask = LayerMask::GetMask({"ghost", "planesDetected", "projectile"});
}

void QuorilGunController::OnEnable() {
    // Enabling can happen many times while the subscriptions survive a deactivation. Without this
    // check each new activation would add the handlers again and one press would be handled twice.
    if (!_inputSubs.Empty()) return;
    _inputSubs.Add(InputManager::EventPress, this, &QuorilGunController::HandleEventPress);
    _inputSubs.Add(InputManager::EventRelease, this, &QuorilGunController::HandleEventRelease);
}

void QuorilGunController::OnDestroy() { _inputSubs.Clear(); }

void QuorilGunController::HandleEventPress(const PressData&) { StartShooting(); }

void QuorilGunController::HandleEventRelease(const ReleaseData&) { StopShooting(); }

void QuorilGunController::SetScorchEmission(bool on) {
    // The flag is stored before the null check because Update derives the particle rate from it
    // every frame.
    _scorchEmitting = on;
    if (!heatMarks) return;
    heatMarks->emissionEnabled = on;
    if (auto* source = heatMarks->GetComponent<engine::AudioSource>()) source->SetEnabled(on);
}

void QuorilGunController::Update() {
    if (_animator) _animator->SetFloat(kHeatParameter, _heat);
    if (heatMarks) heatMarks->rateOverDistance = _scorchEmitting ? heatMarksRateOverDistance : 0.0f;
    // When either end is missing, aimDistance keeps its last value.
    if (beamStart && beamEnd) aimDistance = engine::Distance(beamStart->GetPosition(), beamEnd->GetPosition());
    if (_hasShootTarget) {
        _currentAimTarget = _currentShootTarget;
        _hasAimTarget = true;
        return;
    }
    _hasAimTarget = false;
    _currentAimTarget = {};
    // Resetting the count first means RaycastHits() is empty, not stale, when there is no main
    // camera.
    _raycastHitCount = 0;
    if (const engine::Camera* camera = engine::Camera::Main()) {
        const Transform& view = camera->GetTransform();
        const engine::Ray ray(view.GetPosition(), view.GetForward());
        _raycastHitCount =
            static_cast<size_t>(engine::Physics::RaycastNonAlloc(ray, _raycastHits, maxBeamDistance, layerMask));
    }
}

void QuorilGunController::StartShooting() {
    Debug::Log("StartShooting()");
    // Nothing is drawn here: the beam appears once the animator reaches a state that calls
    // ShootUpdate.
    shooting = true;
    if (_animator) _animator->SetBool(kTriggerPressedParameter, true);
}

void QuorilGunController::StopShooting() {
    Debug::Log("StopShooting()");
    // Shooting's exit calls this too, so leaving that state clears the trigger bool even if the
    // touch is still held. A new press is then needed to set it again.
    if (_animator) _animator->SetBool(kTriggerPressedParameter, false);
    shooting = false;
    targetLocked = false;
    _hasShootTarget = false;
    _currentShootTarget = {};
    SetScorchEmission(false);
}

void QuorilGunController::StepTowards(Transform& end, const Vector3& goal) const {
    // Covers a share of the remaining gap, so the end slows down as it nears the goal. At speed 10
    // and a 0.02 s frame the share is 0.2; a 0.2 s frame would give 2, which the clamp cuts to 1
    // so that the end lands on the goal and does not pass it.
    end.SetPosition(engine::Lerp(end.GetPosition(), goal, Mathf::Clamp01(followSpeed * Time::deltaTime)));
}

void QuorilGunController::ShootUpdate() {
    if (beamFX) beamFX->GetGameObject().SetActive(true);
    if (beamStart) beamStart->GetGameObject().SetActive(true);
    // While targetLocked is set, the end and the marks stay where they are, but the heat below
    // still rises.
    if (!targetLocked && beamEnd && beamStart) {
        // The end first moves towards full range and is then pulled back if something was hit.
        // Reaching out is therefore gradual, while meeting a surface is immediate. The goal
        // follows the weapon's forward axis, whereas the hits come from the camera's.
        StepTowards(*beamEnd, beamStart->GetPosition() + GetTransform().GetForward() * maxBeamDistance);
        Transform* scorch = heatMarks ? &heatMarks->GetTransform() : nullptr;
        if (scorch) scorch->SetPosition(beamEnd->GetPosition());
        // Only the nearest surface counts: a wall in front of a weak point or a shootable object stops the beam.
        const engine::RaycastHit* nearest = nullptr;
        // This relies on the hits being ordered by distance: the first entry with a collider is
        // taken and the search stops.
        for (const engine::RaycastHit& hit : RaycastHits())
            if (hit.collider) {
                nearest = &hit;
                break;
            }
        if (nearest) {
            const std::string& tag = nearest->collider->GetGameObject().tag;
            // Both branches put the beam end on the hit point; the untagged one also turns the
            // marks to the surface and switches them on.
            if (tag == "WeakPoint" || tag == "Shootable") {
                beamEnd->SetPosition(nearest->point);
            } else {
                _hasShootTarget = false;
                _currentShootTarget = {};
                if (scorch) {
                    // The small shift along the normal keeps the marks from lying in exactly the
                    // same plane as the surface.
                    scorch->SetPosition(nearest->point + nearest->normal * heatMarksDisplacementFromSurface);
                    scorch->SetRotation(engine::LookRotation(nearest->normal));
                }
                SetScorchEmission(true);
                beamEnd->SetPosition(nearest->point);
            }
        } else if (RaycastHits().empty()) {
            SetScorchEmission(false);
        }
    }
    HeatUpdate(true);
}

void QuorilGunController::TurnOffBeamUpdate() {
    // Once the beam object is off, this returns at once, so the idle states can call it every
    // frame.
    if (!beamFX || !beamFX->GetGameObject().IsActiveSelf() || !beamEnd || !beamStart) return;
    const Vector3 gap = beamEnd->GetPosition() - beamStart->GetPosition();
    // The limit is a squared distance: the default 0.01 means 0.1 units. A gap of 0.2 gives 0.04
    // and keeps shrinking, a gap of 0.05 gives 0.0025 and switches the beam off. A limit is needed
    // because StepTowards covers only part of the gap per step.
    if (glm::dot(gap, gap) >= turnOffBeamSqrDistance) {
        StepTowards(*beamEnd, beamStart->GetPosition());
        return;
    }
    beamFX->GetGameObject().SetActive(false);
    beamStart->GetGameObject().SetActive(false);
}

void QuorilGunController::HeatUpdate(bool increment) {
    // Returning here also skips the audio and the bar, so all three hold their last state.
    if (lassoMode) return;
    const float dt = Time::deltaTime;
    if (increment) {
        // With the defaults the heat climbs from 0 to 100 in five seconds.
        _heat = std::min(maxHeatQuorilGun, _heat + heatIncrement * dt);
        if (audioHeat) audioHeat->HeatIncrease(_heat);
    } else {
        _heat = _heat > 0.0f ? std::max(0.0f, _heat - heatDecrement * dt) : 0.0f;
        // Called at zero heat as well, since that call is how the audio notices that an overheat
        // has ended.
        if (audioHeat) audioHeat->HeatDecrease(_heat);
    }
    // The bar shows a fraction, so a maximum of zero has to be skipped to avoid dividing by it.
    if (heatBar && maxHeatQuorilGun != 0.0f)
        if (engine::Material* material = heatBar->GetMaterial())
            material->SetFloat("_Amount", _heat / maxHeatQuorilGun);
}

void QuorilGunController::ReleaseTarget() {
    _hasShootTarget = false;
    _currentShootTarget = {};
}

void QuorilGunController::TargetLost() {
    targetLocked = false;
    ReleaseTarget();
}

void QuorilGunController::TargetEscapedHandler() {
    TargetLost();
    StopShooting();
}

void QuorilGunController::TargetTrappedHandler() {
    // targetTrapped outlasts the stop below and stays set until TargetTrappedReset.
    targetTrapped = true;
    targetBeingTrapped = false;
    ReleaseTarget();
    StopShooting();
}

void QuorilGunController::DisableShoot(bool overheated) {
    shootEnabled = false;
    // Marks the coming cool-down as one after an overheat, which changes how HeatDecrease ends.
    if (overheated && audioHeat) audioHeat->OverheatReached();
}

void QuorilGunController::StartSwapSmoothFollow() {
    if (!primarySmoothFollow || !secondarySmoothFollow) return;
    // A swap still waiting would otherwise switch the smoothing off in the middle of the new one.
    StopRoutine(_swapSmoothFollowRoutine);
    _swapSmoothFollowRoutine = StartRoutine(SwapSmoothFollow());
}

Routine QuorilGunController::SwapSmoothFollow() {
    primarySmoothFollow->smoothPosition = true;
    secondarySmoothFollow->smoothPosition = true;
    // Exactly one follower is enabled, chosen by primaryTool at the moment the swap starts.
    primarySmoothFollow->SetEnabled(primaryTool);
    secondarySmoothFollow->SetEnabled(!primaryTool);
    co_await Seconds(changePositionQuorilgunDuration);
    // Either follower may be gone after the wait, so both are checked again.
    if (primarySmoothFollow) primarySmoothFollow->smoothPosition = false;
    if (secondarySmoothFollow) secondarySmoothFollow->smoothPosition = false;
    _swapSmoothFollowRoutine = {};
}

Routine QuorilGunController::ShootDelayRoutine() { co_await Seconds(shootDelay); }

// ---- state behaviours ----

namespace States {

void BaseWeaponState::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    // Looked up again on each entry; it is null when the animator's object has no controller,
    // which is why the other callbacks test it.
    quorilGun = animator.GetComponent<QuorilGunController>();
}

void ReadyToShoot::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) {
    // The base call has to come first because it fills quorilGun.
    BaseWeaponState::OnStateEnter(animator, info, layer);
    if (quorilGun) quorilGun->ReleaseTarget();
}

void ReadyToShoot::OnStateUpdate(engine::Animator&, const engine::AnimatorStateInfo&, int) {
    if (!quorilGun) return;
    // The beam's retreat and the cooling run independently, so the heat goes on falling after the
    // beam is hidden.
    quorilGun->TurnOffBeamUpdate();
    quorilGun->HeatUpdate(false);
}

void Shooting::OnStateUpdate(engine::Animator&, const engine::AnimatorStateInfo&, int) {
    if (quorilGun) quorilGun->ShootUpdate();
}

void Shooting::OnStateExit(engine::Animator&, const engine::AnimatorStateInfo&, int) {
    // Covers exits that no release caused, which would otherwise leave the trigger bool and the
    // scorch marks on.
    if (quorilGun) quorilGun->StopShooting();
}

void Overheat::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) {
    BaseWeaponState::OnStateEnter(animator, info, layer);
    if (quorilGun) quorilGun->DisableShoot(true);
}

void Overheat::OnStateUpdate(engine::Animator&, const engine::AnimatorStateInfo&, int) {
    if (!quorilGun) return;
    quorilGun->TurnOffBeamUpdate();
    quorilGun->HeatUpdate(false);
}

void Overheat::OnStateExit(engine::Animator&, const engine::AnimatorStateInfo&, int) {
    // Cleared by DisableShoot on entry, the flag comes back only when the state is left, not at a
    // certain heat.
    if (quorilGun) quorilGun->shootEnabled = true;
}

} // namespace States

} // namespace NauroAR::Weapons
