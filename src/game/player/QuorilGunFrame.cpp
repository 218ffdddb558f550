// The beam weapon's per-frame work: aim, cool-downs, input, firing and damage, scorch marks, heat and displays,
// and the beam's coming out and retracting.
#include "device/android/Android.h"
#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/math/VectorMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/LogText.h"
#include "game/media/AudioCaller.h"
#include "game/player/QuorilGun.h"

#include "game/player/LineRendererNoise.h"

Routine QuorilGun::ShootingRoutine() {
    co_await NextFrame();
    // Puts the beam, the lasso list and the gauge into a known idle state before the startup
    // delay, during which no input is read.
    SetQuorilBeamEnabled(false);
    _quorilBeamLassos.clear();
    SetGaugeFloat("_Amount", 0.0f);
    co_await Seconds(startupTimeToEnableShooting);
    while (true) {
        // A pause skips the whole step but keeps the loop alive, so charge, heat and cool-downs
        // stand still and continue from the same values.
        if (!_isPaused) FrameStep();
        co_await NextFrame();
    }
}

void QuorilGun::FrameStep() {
    const float dt = Time::deltaTime;
    // The order matters: Aim supplies the target that input and firing use, and ReadInput updates
    // the charge that decides between firing and stopping in this same frame.
    Aim();
    CoolDownTick(dt);
    ReadInput(dt);
    // The charge must exceed the threshold, not just equal it. A lassoed enemy keeps the beam on
    // even after the charge has dropped to zero.
    if (_gunShootChargingValue > chargingTimeToShoot || _currentLassoedEnemy) {
        Fire(dt);
    } else {
        // Restarts the easing clock, so the next shot's beam end begins its movement from a factor
        // near zero.
        _beamCurrentTime = 0.0f;
        SetQuorilBeamEnabled(false);
        SetShakerFloat("intensity", 0.0f);
        if (_stunnedEnemy) {
            if (showLogs) Debug::Log("<color=yellow>Not Shooting! Released Enemy Stun!</color>");
            _stunnedEnemy->SetStunned(false);
        }
    }
    // Comes after Fire because the marks are laid along the line to aimEnd, which Fire moves.
    ScorchMarks();
    // Starts the damage effect once per enemy: remembering it in _currentEnemyBeingDamaged blocks
    // a restart in later frames, until losing the aim or switching off the beam clears it.
    if (_currentAimedEnemy && !_currentEnemyBeingDamaged && IsShooting() && !_currentAimedEnemy->IsDodging()) {
        _currentAimedEnemy->EnableDamageVFX();
        _currentEnemyBeingDamaged = _currentAimedEnemy;
    }
    // While a ghost is being trapped the heat neither rises nor falls; the displays still refresh.
    if (!_ghostBeingTrapped) HeatStep(dt);
    Displays();
}

void QuorilGun::Aim() {
    const engine::Camera* camera = engine::Camera::Main();
    engine::RaycastHit hit;
    bool hitSomething = false;
    if (camera) {
        // Viewport coordinates run from 0 to 1, so this ray passes through the middle of the view.
        const engine::Ray ray = camera->ViewportPointToRay(Vector3(0.5f, 0.5f, 0.0f));
        // Kept for ScorchMarks, which casts its own ray from the same origin.
        _aimRayOrigin = ray.origin;
        hitSomething = engine::Physics::Raycast(ray, hit, 1000.0f, layer);
    }
    if (!hitSomething) {
        _currentHitCollider = nullptr;
        _currentAimTarget = nullptr;
        _currentHitTransform = nullptr;
        SetCurrentAimDamageable(nullptr);
        return;
    }
    // The collider must be stored before SetCurrentAimDamageable runs, since that method checks
    // whether it is a trigger.
    _currentHitCollider = hit.collider;
    _currentHitTransform = hit.transform;
    _currentHitPoint = hit.point;
    GameObject* target = hit.GetGameObject();
    _currentAimTarget = target;
    // Colliders can sit on child objects, so the damageable is searched for up the parents. A hit
    // without one passes null and clears the aim just as a miss does, though the hit point stays
    // available.
    SetCurrentAimDamageable(target ? target->GetComponentInParent<IDamageable>() : nullptr);
}

Enemy* QuorilGun::AsEnemy(IDamageable* target) { return dynamic_cast<Enemy*>(target); }

bool QuorilGun::IsWeakPoint(const IDamageable* target) {
    // The type is looked up by name on the first call and the result is kept; if it is not found
    // then, this returns false from there on.
    static const engine::TypeInfo* weakPointType = engine::TypeRegistry::Find("EnemyWeakPoint");
    const auto* obj = dynamic_cast<const engine::Object*>(target);
    return weakPointType && obj && obj->IsA(*weakPointType);
}

void QuorilGun::SetCurrentAimDamageable(IDamageable* value) {
    if (value) {
        _currentAimDamageable = value;
        _currentAimDamageableObject = dynamic_cast<engine::Object*>(value);
        // A trigger collider still sets the damageable but does not make its enemy the aimed one;
        // an enemy aimed at before stays in place.
        if (Enemy* enemy = AsEnemy(value); enemy && _currentHitCollider && !_currentHitCollider->isTrigger)
            _currentAimedEnemy = enemy;
        // Raised on each call with a target, not only when the target changes, so listeners hear
        // it every frame while the aim rests on something. The exit event below works the same
        // way.
        EventWeaponEnemyEnterGaze.Raise(value);
        return;
    }
    _currentAimDamageable = nullptr;
    _currentAimDamageableObject = nullptr;
    if (_currentAimedEnemy) _currentAimedEnemy->DisableSetStunnedWhenAvailable();
    _currentAimedEnemy = nullptr;
    EventWeaponEnemyExitGaze.Raise();
    // Losing the aim also ends the damage effect, even if the beam stays on.
    if (_currentEnemyBeingDamaged) {
        _currentEnemyBeingDamaged->DisableSetStunnedWhenAvailable();
        _currentEnemyBeingDamaged->DisableDamageVFX();
        _currentEnemyBeingDamaged = nullptr;
    }
}

void QuorilGun::CoolDownTick(float dt) {
    for (auto& [key, left] : _enemyDamageCooldownDic)
        left -= dt;
    // Expired entries are removed after the loop because erasing inside it would disturb the
    // iteration. With a remaining 0.01 s and a 0.02 s frame, the entry is gone before Fire runs.
    std::erase_if(_enemyDamageCooldownDic, [](const std::pair<int, float>& entry) { return entry.second <= 0.0f; });
}

void QuorilGun::ReadInput(float dt) {
    const bool down = engine::Input::GetMouseButtonDown(0);
    const bool held = engine::Input::GetMouseButton(0);
    // A press during an overheat gets only the failure sound; the branches are exclusive, so it
    // cannot also charge.
    if (down && !CanShoot() && _isOverHeated) {
        PlayAudio_OverheatFail();
    } else if (down && !_isOverHeated && CanShoot()) {
        if (clickFeedbackObject) {
            // Switching off and on again restarts feedback that is still active from an earlier
            // press.
            clickFeedbackObject->SetActive(false);
            clickFeedbackObject->SetActive(true);
        }
        device::Android::Vibrate(100);
    } else if ((held || d_forceShoot) && CanShoot() && _screenTouchedDownAfterEnablingGun) {
        // A charge of exactly zero marks the first charging frame, because it is assigned, not
        // computed. The sound and the dodge roll therefore happen once per charge and not in every
        // held frame.
        if (_gunShootChargingValue == 0.0f) {
            PlayAudio_BeamCharge();
            Enemy* enemy = AsEnemy(CurrentAimDamageable());
            if (enemy && _currentHitCollider && !_currentHitCollider->isTrigger && !enemy->IsDodging() &&
                !enemy->IsStaggered())
                TryDodgeChanceOnEnemy(enemy);
        }
        // The press frame itself adds nothing, as it takes the branch above; charging begins with
        // the next held frame.
        _gunShootChargingValue += dt;
    } else {
        // Sound is cut only if a charge was under way, and the lasso and overheat sounds are left
        // to play on.
        if (_gunShootChargingValue != 0.0f && !_currentLassoedEnemy && !_isOverHeated) StopAudio();
        // Dropping the charge makes FrameStep switch the beam off in this same frame, unless an
        // enemy is lassoed.
        _gunShootChargingValue = 0.0f;
        if (_currentAimedEnemy) _currentAimedEnemy->DisableSetStunnedWhenAvailable();
    }
}

void QuorilGun::Fire(float dt) {
    // Called on every firing frame; the start effects run only when the beam was not already
    // shooting.
    SetQuorilBeamEnabled(true);
    SetShakerFloat("intensity", _overheatValue);
    if (_currentAimTarget) {
        IDamageable* target = CurrentAimDamageable();
        // A wall or an object that cannot be shot ends the current aim and stun. The hit transform
        // and point survive the clearing, so the event below can still report where the beam
        // landed.
        if (!target || !target->IsShootable()) {
            if (_currentAimedEnemy) _currentAimedEnemy->DisableSetStunnedWhenAvailable();
            SetCurrentAimDamageable(nullptr);
            if (_stunnedEnemy) {
                if (showLogs)
                    Debug::Log("<color=yellow>Hit '" +
                               (_currentHitCollider ? _currentHitCollider->GetName() : std::string()) +
                               "'! Released Enemy Stun!</color>");
                _stunnedEnemy->SetStunned(false);
            }
            EventHitTargetAtPosition.Raise(_currentHitTransform.Get(), _currentHitPoint);
        } else if (const float left = DamageCooldownLeft(target); left > 0.0f) {
            if (showLogs)
                Debug::Log("<color=green>Hitting Enemy but _damageCooldown missing: +" + ToLogText(left) + "</color>");
        } else {
            DamageTarget(target);
        }
    } else {
        if (_currentAimedEnemy) _currentAimedEnemy->DisableSetStunnedWhenAvailable();
        SetCurrentAimDamageable(nullptr);
        if (_stunnedEnemy) {
            if (showLogs) Debug::Log("<color=yellow>Didn't hit anything! Released Enemy Stun!</color>");
            _stunnedEnemy->SetStunned(false);
        }
    }
    // Damage is already done at this point; a missing aimEnd only skips moving the beam end.
    if (!aimEnd) return;
    Transform& end = aimEnd->GetTransform();
    const auto effectPoint = [](const Enemy& enemy) {
        return enemy.damageVFX ? enemy.damageVFX->GetTransform().GetPosition() : enemy.GetTransform().GetPosition();
    };
    // A lassoed enemy holds the end directly, without easing and whatever the aim ray hits.
    if (_currentLassoedEnemy) {
        end.SetPosition(effectPoint(*_currentLassoedEnemy));
        return;
    }
    _beamCurrentTime += dt;
    // The factor grows to 1 within a second of firing and is applied to the remaining gap, not to
    // the whole way. At 0.5 s one frame covers half of what is left, and from 1 s on the end sits
    // on its goal.
    const float c = Mathf::Clamp01(_beamCurrentTime);
    if (_currentAimedEnemy)
        end.SetPosition(engine::Lerp(end.GetPosition(), effectPoint(*_currentAimedEnemy), c));
    else
        end.SetLocalPosition(engine::Lerp(end.GetLocalPosition(), _aimEndInitLocalPos, c));
}

void QuorilGun::DamageTarget(IDamageable* target) {
    Enemy* asEnemy = AsEnemy(target);
    const bool weakPoint = IsWeakPoint(target);
    // The damage may end the target; its cool-down is keyed before that.
    const Ref<engine::Object> targetObject = dynamic_cast<engine::Object*>(target);
    // The instance id is read before the damage so that the cool-down can be set without touching
    // the target afterwards. Zero only stands in for a missing object, and no cool-down is set
    // then.
    const int key = targetObject ? targetObject->GetInstanceID() : 0;
    if (!asEnemy && !weakPoint) {
        target->Damage(damage, -1);
        if (showLogs) Debug::Log("<color=orange>Hit and Damaged Damageable!</color>");
    } else {
        Enemy* enemy = nullptr;
        // A direct hit counts only on a solid collider of an enemy that is not staggered. A weak
        // point instead passes the damage to the enemy found above it in the hierarchy.
        if (asEnemy && !asEnemy->IsStaggered() && _currentHitCollider && !_currentHitCollider->isTrigger)
            enemy = asEnemy;
        else if (weakPoint)
            if (const auto* c = dynamic_cast<const Component*>(target))
                enemy = c->GetGameObject().GetComponentInParent<Enemy>();
        if (enemy && !enemy->IsDodging()) {
            bool dodged = false;
            // This roll is separate from the one at the start of a charge and happens only for
            // enemies that allow dodging an active beam.
            if (enemy->canDodgeWithBeamAlreadyActive && !enemy->IsStaggered()) dodged = TryDodgeChanceOnEnemy(enemy);
            if (!dodged) {
                enemy->Damage(damage, -1);
                if (showLogs) Debug::Log("<color=orange>Hit and Damaged Enemy!</color>");
            }
        }
    }
    // Set whether the hit landed, was dodged or found no enemy, which limits damage and dodge
    // rolls to one per cool-down.
    if (targetObject) SetCooldown(key);
    const Ref<Enemy> lassoTarget = asEnemy;
    // Tested after the damage, so the hit that staggers an enemy can start the lasso right away.
    // The running check keeps a second lasso from starting.
    if (lassoTarget && lassoTarget->IsStaggered() && !lassoTarget->PreventLasso() &&
        !_quorilGunLassoRoutine.IsRunning())
        _quorilGunLassoRoutine = StartRoutine(QuorilGunLassoRoutine());
}

bool QuorilGun::TryDodgeChanceOnEnemy(Enemy* enemy) {
    const bool ok = enemy->CanDodge();
    Debug::Log("TryDodgeChanceOnEnemy() enemyCanDodge?: " + ToLogText(ok));
    if (!ok) return false;
    const float r = Random::Range(0.0f, 1.0f);
    Debug::Log("Shooting Enemy! randomDodgeChance: " + ToLogText(r) + " enemy.dodgeChance: " +
               ToLogText(enemy->dodgeChance) + " will dodge?: " + ToLogText(r <= enemy->dodgeChance));
    // With a dodgeChance of 0.3, a roll of 0.25 dodges and 0.31 does not. A stunned enemy stays
    // put even on a winning roll.
    if (r > enemy->dodgeChance || enemy->IsStunned()) return false;
    enemy->Dodge();
    Debug::Log("<color=orange>Enemy Dodged!</color>");
    // The cool-down protects the enemy from beam damage straight after its dodge.
    SetCooldown(CurrentAimDamageable());
    return true;
}

namespace {
// Facing along a surface normal, with a fallback up axis for normals that point straight up or down.
Quaternion FaceAlong(const Vector3& normal) {
    // A look rotation is undefined when its up axis is parallel to the direction. A floor normal
    // (0, 1, 0) exceeds 0.999 and takes the z axis; a wall normal (1, 0, 0) keeps y.
    const Vector3 up = std::abs(normal.y) > 0.999f ? Vector3(0.0f, 0.0f, 1.0f) : Vector3(0.0f, 1.0f, 0.0f);
    return engine::LookRotation(normal, up);
}
} // namespace

void QuorilGun::ScorchMarks() {
    if (!scorchMarkParticles || !_scorchMarksTransform || !aimEnd) return;
    const Vector3 direction = aimEnd->GetTransform().GetPosition() - _aimRayOrigin;
    engine::RaycastHit hit;
    Transform& emitter = *_scorchMarksTransform;
    if (engine::Physics::Raycast(_aimRayOrigin, direction, hit, _SCORCH_MARKS_MAX_DISTANCE, _arPlanesLayerIndex)) {
        // Marks need a firing beam on a plain surface with no lasso. The range is measured from
        // the weapon here, while the ray above is measured from the camera, so a point can pass
        // one limit and fail the other.
        const bool lay = !CurrentAimDamageable() && IsShooting() && !_currentLassoedEnemy &&
                         engine::Distance(GetTransform().GetPosition(), hit.point) <= _SCORCH_MARKS_MAX_DISTANCE;
        // The emitter follows the surface even while nothing is laid. As its rate counts distance
        // moved, it is already in place when marking begins.
        emitter.SetPosition(hit.point);
        emitter.SetRotation(FaceAlong(hit.normal));
        scorchMarkParticles->rateOverDistance = lay ? _SCORCH_MARKS_RATE_OVER_DISTANCE : 0.0f;
        scorchMarkParticles->emissionEnabled = lay;
        return;
    }
    scorchMarkParticles->emissionEnabled = false;
    scorchMarkParticles->rateOverDistance = 0.0f;
    const Vector3 far = _aimRayOrigin + _SCORCH_MARKS_MAX_DISTANCE * engine::Normalized(direction);
    // With no surface in reach the emitter moves to the far point but keeps its own height.
    emitter.SetPosition(Vector3(far.x, emitter.GetPosition().y, far.z));
}

void QuorilGun::HeatStep(float dt) {
    // An overheated weapon cools even while the beam is still counted as shooting.
    if (!IsShooting() || _isOverHeated) {
        // The wait set on overheating has to run out before the heat begins to fall.
        if (_currentOverheatCooldownTime > 0.0f)
            _currentOverheatCooldownTime -= dt;
        else
            _overheatValue -= dt / heatDecreaseRate;
    } else {
        // Both rates are durations for the full range: with damageTimeToOverheat at 4, a 0.02 s
        // frame adds 0.005, and the heat is full after four seconds.
        _overheatValue += dt / damageTimeToOverheat;
    }
    _overheatValue = Mathf::Clamp(_overheatValue, 0.0f, 1.0f);
    // The overheat is a latch: it is set at 1 and released only at 0, so a partly cooled weapon
    // stays overheated. The clamp makes both ends exactly reachable, and the flag keeps the
    // effects below to once per overheat.
    if (_overheatValue >= 1.0f && !_isOverHeated) {
        _isOverHeated = true;
        PlayOverheatExplosionVFX();
        PlayAudio_Overheat();
        PlayAudio_OverheatFail();
        if (_currentLassoedEnemy) {
            _currentLassoedEnemy->PlayBeamExplosionVFX();
            PlayAudio_LassoBroken();
        }
        Debug::Log("<color=orange>QuorilGun Overheated!</color>");
        _currentOverheatCooldownTime = overheatCooldown;
        // Stops a loop sound that is still scheduled from starting over the overheat sounds.
        CancelInvoke("PlayAudio_BeamLoop");
        EventWeaponOverheated.Raise();
    } else if (_overheatValue <= 0.0f && _isOverHeated) {
        _isOverHeated = false;
        StopAudio();
    }
}

void QuorilGun::Displays() {
    // The size check guards index 8. The volume is half the heat, so it fades from 0.5 to 0 as the
    // weapon cools.
    if (_isOverHeated && audioCaller && audioCaller->audioLinkers.size() > 8)
        audioCaller->EditAudioSource(AudioSourceSettings::Volume, _overheatValue * 0.5f, audioCaller->audioLinkers[8]);
    SetGaugeFloat("_Amount", _overheatValue);
    SetGaugeFloat("_IsOverheated", _isOverHeated ? 1.0f : 0.0f);
}

void QuorilGun::SetQuorilBeamEnabled(bool enabled) {
    // FrameStep asks for a state in every frame; comparing with IsShooting turns that into one
    // start and one end per shot.
    if (enabled && !IsShooting()) {
        if (beam) beam->SetActive(true);
        if (beamLightAnimator) beamLightAnimator->SetBool("Shooting", true);
        PlayAudio_BeamStart();
        ApplyPushbackForce();
    } else if (!enabled && IsShooting()) {
        // The beam object stays active for now, because ReturnBeam still needs its lines and hides
        // it when done.
        _returnBeamRoutine = StartRoutine(ReturnBeam());
        if (_isOverHeated)
            PlayAudio_PowerBreak();
        else
            PlayAudio_BeamEnd();
        ReleasePushbackForce();
        if (_currentEnemyBeingDamaged) {
            _currentEnemyBeingDamaged->DisableDamageVFX();
            _currentEnemyBeingDamaged = nullptr;
        }
    }
    SetMuzzleGlowBeamFX(enabled);
}

void QuorilGun::SetMuzzleGlowBeamFX(bool enabled) {
    // The check spares a walk through the child particle systems on each frame without a change.
    if (enabled == _beamFXActive) return;
    if (beamVFX)
        for (engine::ParticleSystem* ps : beamVFX->GetComponentsInChildren<engine::ParticleSystem>(true))
            ps->emissionEnabled = enabled;
    _beamFXActive = enabled;
}

void QuorilGun::ResetLines() {
    for (const auto& line : lineRendererNoises)
        if (line) {
            line->UpdateValues(true);
            line->ResetPositionsSize();
        }
}

Routine QuorilGun::ReturnBeam() {
    // The lines stop drawing themselves; the beam shrinks towards its end a few points per frame.
    for (const auto& line : lineRendererNoises)
        if (line) line->UpdateValues(false);
    NauroAR::Weapons::LineRendererNoise* first = lineRendererNoises.empty() ? nullptr : lineRendererNoises[0].Get();
    // The first line's point count sets the number of steps for all lines, so they are expected to
    // have the same length.
    const int n = first && first->LineRenderer() ? first->LineRenderer()->GetPositionCount() : 0;
    // A speed of zero or less becomes 1, which also keeps the remainder below from dividing by
    // zero.
    const int perFrame = std::max(quorilBeamVanishSpeed, 1);
    // The last point is the goal and is left alone. With 50 points and 5 per frame, 49 points move
    // and the routine waits nine times.
    for (int i = 0; i < n - 1; ++i) {
        for (const auto& noise : lineRendererNoises)
            if (engine::LineRenderer* line = noise ? noise->LineRenderer() : nullptr)
                line->SetPosition(i, line->GetPosition(line->GetPositionCount() - 1));
        if ((i + 1) % perFrame == 0) co_await NextFrame();
    }
    if (beam) beam->SetActive(false);
    if (beamLightAnimator) beamLightAnimator->SetBool("Shooting", false);
    // Restores the lines after the beam is hidden, so the next shot starts with full lines that
    // update themselves.
    ResetLines();
    _returnBeamRoutine = {};
}

void QuorilGun::ApplyPushbackForce() {
    if (!_quorilGunFollowRefTransform) return;
    Transform& follow = *_quorilGunFollowRefTransform;
    // Ends a return movement still under way, since two tweens on one transform would pull against
    // each other.
    engine::Tween::Kill(follow);
    engine::Tween::MoveLocal(follow, follow.GetLocalPosition() + Vector3(0.0f, 0.0f, pushbackForce), 0.45f)
        .SetEase(engine::Ease::OutBack);
}

void QuorilGun::ReleasePushbackForce() {
    if (!_quorilGunFollowRefTransform) return;
    Transform& follow = *_quorilGunFollowRefTransform;
    engine::Tween::Kill(follow);
    // Returns to the stored rest position and not by the pushed distance, so shots in quick
    // succession cannot shift the weapon for good.
    engine::Tween::MoveLocal(follow, _quorilGunFollowRefInitLocalPos, 0.5f).SetEase(engine::Ease::OutCubic);
}
