/*
 * Runs the throw, capture and return of a trap as coroutines: a released swipe starts the throw or
 * the return, a weak point entering the trigger starts the capture, and the capture runs the
 * return inline. The routine handles double as state, since CanPlaceTrap and CanReturnTrap test
 * them beside the flags, so these routines clear their handles when they finish. The floor
 * collision and the end of the capture animation only set flags, which the waiting routines poll.
 * SetCurvedThrowLineEnabled ties swipe input to the throw arc, which the curve component rebuilds
 * each frame from three points.
 */
#include "game/player/Trap.h"

#include "engine/anim/Animator.h"
#include "engine/math/VectorMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/LogText.h"
#include "game/input/InputManager.h"
#include "game/media/AudioCaller.h"
#include "game/player/QuorilGun.h"
#include "game/player/WeaponSelector.h"
#include "game/player/utilities/SceneHooks.h"
#include "game/player/utilities/SmoothFollow.h"

using NauroAR::Utilities::ARSmoothFollow;

// ---- CurvedLineRenderer ----

void CurvedLineRenderer::Describe(engine::TypeBuilder<CurvedLineRenderer>& t) {
    t.Field("startingPoint", &CurvedLineRenderer::startingPoint)
        .Field("middlePoint", &CurvedLineRenderer::middlePoint)
        .Field("endingPoint", &CurvedLineRenderer::endingPoint)
        .Field("linerenderer", &CurvedLineRenderer::linerenderer)
        .Field("vertexCount", &CurvedLineRenderer::vertexCount)
        .Field("curveIntensity", &CurvedLineRenderer::curveIntensity)
        .Field("updateMiddlePoint", &CurvedLineRenderer::updateMiddlePoint);
}

// Switches the follower on the end point together with the curve, so the end point follows only
// while the arc is in use. A missing end point or follower is passed over.
void CurvedLineRenderer::SetEndFollowEnabled(bool enabled) {
    if (!endingPoint) return;
    if (auto* follow = endingPoint->GetComponent<ARSmoothFollow>()) follow->SetEnabled(enabled);
}

void CurvedLineRenderer::OnEnable() { SetEndFollowEnabled(true); }

void CurvedLineRenderer::OnDisable() { SetEndFollowEnabled(false); }

// Blends start to middle and middle to end by t, then blends the two results. At t = 0.5 the
// weights are 0.25, 0.5 and 0.25. If a point is missing it returns the zero vector, which a caller
// can't tell from a real position there.
Vector3 CurvedLineRenderer::GetPointAlongCurve(float ratio) const {
    if (!startingPoint || !middlePoint || !endingPoint) return Vector3(0.0f);
    const float t = Mathf::Clamp01(ratio);
    const Vector3 p0 = startingPoint->GetPosition(), p1 = middlePoint->GetPosition(), p2 = endingPoint->GetPosition();
    return engine::Lerp(engine::Lerp(p0, p1, t), engine::Lerp(p1, p2, t), t);
}

void CurvedLineRenderer::Update() {
    // A vertexCount of 0 would divide by zero below, and a negative one would make the step
    // negative, so the sampling loop would never pass 1.
    if (!startingPoint || !middlePoint || !endingPoint || vertexCount < 1) return;
    const Vector3 start = startingPoint->GetPosition(), end = endingPoint->GetPosition();
    // The middle point's height is curveIntensity itself, not an offset above the ends. With start
    // (0, 1, 0), end (0, 0, 4) and intensity 2 the middle is (0, 2, 2), and the curve passes (0,
    // 1.25, 2) halfway.
    if (updateMiddlePoint)
        middlePoint->SetPosition(Vector3((start.x + end.x) / 2.0f, curveIntensity, (start.z + end.z) / 2.0f));
    const Vector3 mid = middlePoint->GetPosition();
    _points.clear();
    // Single-precision steps: whether t = 1 itself is reached depends on the rounding (13 points for 12 steps).
    const float step = 1.0f / static_cast<float>(vertexCount);
    for (float t = 0.0f; t <= 1.0f; t += step)
        _points.push_back(engine::Lerp(engine::Lerp(start, mid, t), engine::Lerp(mid, end, t), t));
    // LastPoint() returns this last sample, which can lie one step short of the end point when
    // rounding drops the final step.
    if (!_points.empty()) _curve = _points.back();
    if (linerenderer) {
        linerenderer->SetPositionCount(static_cast<int>(_points.size()));
        for (size_t i = 0; i < _points.size(); ++i)
            linerenderer->SetPosition(static_cast<int>(i), _points[i]);
    }
    GetPointAlongCurve(_curveRatio);
}

// ---- Trap ----

void Trap::Describe(engine::TypeBuilder<Trap>& t) {
    t.Field("trapAimEndTarget", &Trap::trapAimEndTarget)
        .Field("trapLandingMark", &Trap::trapLandingMark)
        .Field("curvedLineRenderer", &Trap::curvedLineRenderer)
        .Field("layer", &Trap::layer)
        .Field("groundLayerName", &Trap::groundLayerName)
        .Field("viewPortToRay", &Trap::viewPortToRay)
        .Field("suctionSensor", &Trap::suctionSensor)
        .Field("timeGhostWillFloatAboveTrapBeforeTrapping", &Trap::timeGhostWillFloatAboveTrapBeforeTrapping)
        .Field("trapThrowForceMultiplier", &Trap::trapThrowForceMultiplier)
        .Field("trapThrowUpDirection", &Trap::trapThrowUpDirection)
        .Field("trapCone", &Trap::trapCone)
        .Field("trapMainRenderer", &Trap::trapMainRenderer)
        .Field("trapSmokeFx", &Trap::trapSmokeFx)
        .Field("audioCaller", &Trap::audioCaller)
        .Field("showGhostTrappingLogs", &Trap::showGhostTrappingLogs)
        .Field("_trapFollowRefInitLocalPos", &Trap::_trapFollowRefInitLocalPos);
    // Show and Hide hand "ShowCurvedThrowLine" and "Disable" to their tweens as strings, the same
    // names as registered here, so a rename has to touch both places.
    t.Method("Show", &Trap::Show)
        .Method("Hide", &Trap::Hide)
        .Method("Disable", &Trap::Disable)
        .Method("ReturnTrap", &Trap::ReturnTrap)
        .Method("ReturnTrapInstant", &Trap::ReturnTrapInstant)
        .Method("ShowCurvedThrowLine", &Trap::ShowCurvedThrowLine)
        .Method("ShowShadow", &Trap::ShowShadow)
        .Method("HideShadow", &Trap::HideShadow)
        .Method("TrapCaptureEnded", &Trap::TrapCaptureEnded)
        .Method("PlayAudio_Equipped", &Trap::PlayAudio_Equipped)
        .Method("PlayAudio_LandedOnFloor", &Trap::PlayAudio_LandedOnFloor)
        .Method("PlayAudio_Returned", &Trap::PlayAudio_Returned)
        .Method("PlayAudio_OpenLid", &Trap::PlayAudio_OpenLid)
        .Method("PlayAudio_TrappingGhost", &Trap::PlayAudio_TrappingGhost)
        .Method("PlayAudio_TrappedGhostSmoke", &Trap::PlayAudio_TrappedGhostSmoke)
        .Method("PlayAudio_Sucking", &Trap::PlayAudio_Sucking);
}

// Runs once, from Awake, Show or Hide, whichever comes first. The _prepared guard also matters for
// _initFollowSpeed: read again during a return, it would pick up the raised speed instead of the
// resting one.
void Trap::Prepare() {
    _smoothFollow = GetComponent<ARSmoothFollow>();
    _animator = GetComponent<engine::Animator>();
    _rb = GetComponent<engine::Rigidbody>();
    if (_smoothFollow) {
        _trapFollowRef = _smoothFollow->target;
        _initFollowSpeed = _smoothFollow->followSpeed;
    }
    _groundLayerInt = LayerMask::NameToLayer(groundLayerName);
    _prepared = true;
}

void Trap::Awake() {
    if (!_prepared) Prepare();
}

void Trap::OnEnable() { _aimRoutine = StartRoutine(AimRoutine()); }

// The flags stay set until a return has finished, so switching the object off in mid-flight, on
// the floor, during a capture or halfway through the return resets it here, and the next Show
// starts from the hand.
void Trap::OnDisable() {
    SetCurvedThrowLineEnabled(false);
    if (_trapThrown || _trapPlaced || _animatingEnemyTrapped) ResetToHand();
}

// Moves the aim target to where the view ray hits, lifted 0.01 above the surface. On a miss, or
// without a main camera, the target keeps its last position.
Routine Trap::AimRoutine() {
    while (true) {
        if (const engine::Camera* camera = engine::Camera::Main()) {
            engine::RaycastHit hit;
            if (engine::Physics::Raycast(camera->ViewportPointToRay(viewPortToRay), hit, 1000.0f, layer) &&
                trapAimEndTarget)
                trapAimEndTarget->GetTransform().SetPosition(hit.point + Vector3(0.0f, 0.01f, 0.0f));
        }
        co_await NextFrame();
    }
}

void Trap::PlayClip(int index) {
    if (audioCaller) audioCaller->Play(index);
}

void Trap::PlayAudio_Equipped() { PlayClip(0); }
void Trap::PlayAudio_LandedOnFloor() { PlayClip(1); }
void Trap::PlayAudio_Returned() { PlayClip(2); }
void Trap::PlayAudio_OpenLid() { PlayClip(3); }
void Trap::PlayAudio_TrappingGhost() { PlayClip(4); }
void Trap::PlayAudio_Sucking() { PlayClip(6); }
void Trap::PlayAudio_TrappedGhostSmoke() {
    PlayClip(5);
    if (audioCaller) audioCaller->FadeStop(0.8f);
}

void Trap::Show() {
    if (!_prepared) Prepare();
    Debug::Log("Trap.Show()");
    // A new hand-out is a new capture: a ghost trapped in an earlier battle no longer blocks the throw.
    _ghostTrapped = false;
    GetGameObject().SetActive(true);
    // The arc and the swipe input stay off until the slide into the hand has finished, so the trap
    // can't be thrown while it is still coming into view.
    SetCurvedThrowLineEnabled(false);
    if (_trapFollowRef) {
        Transform& hand = *_trapFollowRef;
        // A slide left over from Hide would otherwise go on moving the same transform against this
        // one.
        engine::Tween::Kill(hand);
        hand.SetLocalPosition(_trapFollowRefInitLocalPos);
        // Only z is animated: with the default rest position the hand slides from (0.254, -0.366,
        // 0) to (0.254, -0.366, 0.686).
        const Vector3 from(_trapFollowRefInitLocalPos.x, _trapFollowRefInitLocalPos.y, 0.0f);
        engine::Tween::MoveLocal(hand, from, _trapFollowRefInitLocalPos, 0.5f)
            .SetEase(engine::Ease::OutSine)
            .OnComplete(*this, "ShowCurvedThrowLine");
    } else {
        SetCurvedThrowLineEnabled(true);
    }
    PlayAudio_Equipped();
}

void Trap::Hide() {
    if (!_prepared) Prepare();
    SetCurvedThrowLineEnabled(false);
    // With no hand transform to slide, the trap goes off at once, unless a return is running,
    // which then does it at its end.
    if (!_trapFollowRef) {
        if (!_returnTrapRoutine.IsRunning()) Disable();
        return;
    }
    Transform& hand = *_trapFollowRef;
    engine::Tween::Kill(hand);
    const Vector3 local = hand.GetLocalPosition();
    auto slide = engine::Tween::MoveLocal(hand, Vector3(local.x, local.y, 0.0f), 0.5f).SetEase(engine::Ease::OutSine);
    // A running return switches the trap off itself when it ends.
    if (!_returnTrapRoutine.IsRunning()) slide.OnComplete(*this, "Disable");
}

void Trap::Disable() { GetGameObject().SetActive(false); }

// Does nothing on an inactive object. It can also be called while the trap is flying;
// ReturnTrapRoutine then stops the throw.
void Trap::ReturnTrap() {
    if (GetGameObject().IsActiveInHierarchy()) _returnTrapRoutine = StartRoutine(ReturnTrapRoutine(false));
}

void Trap::ReturnTrapInstant() {
    Debug::Log("Returning Trap!");
    if (_smoothFollow) _smoothFollow->SetEnabled(true);
    _trapHitTheGround = false;
    _trapThrown = false;
    _trapPlaced = false;
    EventTrapReturned.Raise();
}

// _ghostTrapped stays set after a capture until the next Show, so one hand-out of the trap catches
// at most one ghost.
bool Trap::CanPlaceTrap() const { return !_trapPlaced && !_throwTrapRoutine.IsRunning() && !_ghostTrapped; }

// During a hold or a capture the trap can't be called back by swipe, because the capture runs its
// own return.
bool Trap::CanReturnTrap() const {
    return _trapPlaced && !_trapGhostRoutine.IsRunning() && !_returnTrapRoutine.IsRunning();
}

void Trap::SetCurvedThrowLineEnabled(bool value) {
    if (curvedLineRenderer) {
        if (curvedLineRenderer->linerenderer) curvedLineRenderer->linerenderer->SetEnabled(value);
        curvedLineRenderer->SetEnabled(value);
    }
    if (trapLandingMark) trapLandingMark->GetGameObject().SetActive(value);
    // Cleared before adding, so enabling the arc twice still leaves one subscription and one
    // HandleSwipe call per swipe.
    _swipeSubs.Clear();
    if (value) _swipeSubs.Add(InputManager::EventSwipe, this, &Trap::HandleSwipe);
}

void Trap::ShowShadow() {
    if (trapMainRenderer) trapMainRenderer->shadowCastingMode = engine::ShadowCastingMode::On;
}

void Trap::HideShadow() {
    if (trapMainRenderer) trapMainRenderer->shadowCastingMode = engine::ShadowCastingMode::Off;
}

void Trap::SetTrapSmokeFx(Color color) {
    if (trapSmokeFx) trapSmokeFx->startColor = color;
}

void Trap::HandleSwipe(const SwipeData& swipe) {
    if (!swipe.OnRelease()) return;
    if (swipe.Direction() == EDIRECTION::DOWN && CanReturnTrap())
        _returnTrapRoutine = StartRoutine(ReturnTrapRoutine(false));
    else if (swipe.Direction() == EDIRECTION::UP && CanPlaceTrap())
        _throwTrapRoutine = StartRoutine(ThrowTrapRoutine());
}

void Trap::StopBody() {
    if (!_rb) return;
    _rb->isKinematic = true;
    _rb->useGravity = false;
    _rb->SetVelocity(Vector3(0.0f));
    _rb->ResetCenterOfMass();
    _rb->ResetInertiaTensor();
}

// The immediate counterpart of ReturnTrapRoutine, with no waits. It restores _initFollowSpeed
// because a return cut off midway leaves a raised speed behind. _ghostTrapped is left alone; Show
// clears it.
void Trap::ResetToHand() {
    StopBody();
    if (_smoothFollow) {
        _smoothFollow->smoothPosition = false;
        _smoothFollow->followSpeed = _initFollowSpeed;
        _smoothFollow->SetEnabled(true);
    }
    if (_animator) {
        _animator->SetBool(_ANIM_PARAM_PLACED, false);
        _animator->SetBool(_ANIM_PARAM_ACTIVATED, false);
        _animator->SetBool(_ANIM_PARAM_GHOST_TRAPPED, false);
    }
    _animatingEnemyTrapped = false;
    _trapHitTheGround = false;
    _trapCaptureEnded = false;
    _trapThrown = false;
    _trapPlaced = false;
    HideShadow();
}

Routine Trap::ThrowTrapRoutine() {
    // Waiting a frame first means the handle from StartRoutine is already stored by the time this
    // routine clears it; the capture routine does the same.
    co_await NextFrame();
    Debug::Log("Throwing Trap!");
    ShowShadow();
    _trapThrown = true;
    if (_smoothFollow) {
        // While it is enabled the follower would pull the trap back to the hand against the
        // physics.
        _smoothFollow->SetEnabled(false);
        _smoothFollow->smoothPosition = false;
    }
    SetCurvedThrowLineEnabled(false);
    Transform& self = GetTransform();
    if (_rb) {
        _rb->isKinematic = false;
        _rb->useGravity = true;
        // With the default values and a level trap facing +z this is 200 * ((0, 0, 1) + 0.5 * (0,
        // 1, 0)) = (0, 100, 200).
        _rb->AddForce(trapThrowForceMultiplier * (self.GetForward() + trapThrowUpDirection * self.GetUp()),
                      engine::ForceMode::Acceleration);
    }
    const float thrownAt = Time::time;
    while (!_trapHitTheGround) {
        if (Time::time - thrownAt > _MAX_FLIGHT_TIME) {
            Debug::LogWarning("Trap found no floor to land on! Returning it to the hand.");
            // Cleared first, so the return does not stop this routine while it is still running.
            _throwTrapRoutine = {};
            _returnTrapRoutine = StartRoutine(ReturnTrapRoutine(false));
            co_return;
        }
        // Drops pitch and roll each frame and keeps the heading, so the trap lands upright
        // whatever spin the physics gives it.
        self.SetRotation(engine::Euler(0.0f, self.GetEulerAngles().y, 0.0f));
        co_await NextFrame();
    }
    Debug::Log("Trap Reached Ground!");
    PlayAudio_LandedOnFloor();
    StopBody();
    if (_animator) {
        _animator->SetBool(_ANIM_PARAM_PLACED, true);
        _animator->SetBool(_ANIM_PARAM_ACTIVATED, true);
    }
    PlayAudio_OpenLid();
    if (suctionSensor) suctionSensor->SetActive(true);
    _trapPlaced = true;
    // The arc stays off while the trap lies on the floor, but a downward swipe must still reach it to call it back.
    _swipeSubs.Add(InputManager::EventSwipe, this, &Trap::HandleSwipe);
    // Raised after _trapPlaced is set, so listeners see TrapPlaced() as true, while IsFlying()
    // still holds until the handle is cleared.
    EventTrapPlaced.Raise();
    _throwTrapRoutine = {};
}

void Trap::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.gameObject && collision.gameObject->layer == _groundLayerInt) _trapHitTheGround = true;
}

Enemy* Trap::WeakPointEnemy(engine::Collider& other) const {
    auto* enemy = other.GetGameObject().GetComponentInParent<Enemy>();
    if (!enemy) Debug::LogError("Wut?! No Enemy component found in this obj!: " + other.GetGameObject().name);
    return enemy;
}

// The stagger is tested only on entry, so the ghost must already be staggered when its weak point
// comes in. While one hold or capture runs, further ghosts are ignored.
void Trap::OnTriggerEnter(engine::Collider& other) {
    if (!other.GetGameObject().CompareTag(Enemy::ENEMY_WEAKPOINT_TAG)) return;
    Enemy* enemy = WeakPointEnemy(other);
    if (!enemy) return;
    if (enemy->IsStaggered() && _trapPlaced && !_trapGhostRoutine.IsRunning())
        _trapGhostRoutine = StartRoutine(TrapGhostRoutine(enemy));
}

void Trap::OnTriggerExit(engine::Collider& other) {
    if (!other.GetGameObject().CompareTag(Enemy::ENEMY_WEAKPOINT_TAG)) return;
    if (!WeakPointEnemy(other)) return;
    // Not matched to the enemy being held: any weak point leaving ends the hold.
    if (_animatingEnemyTrapped || !_trapGhostRoutine.IsRunning()) return;
    if (showGhostTrappingLogs)
        Debug::Log("<color=yellow> Player didn't hold ghost enough time on top of trap! Stopped TrapGhost routine! "
                   "</color>");
    StopRoutine(_trapGhostRoutine);
    _trapGhostRoutine = {};
}

// Goes through hold, pull, absorb, kill and return. The Ref is taken by value, so the coroutine
// keeps its own, and it is tested again after each wait or event that could have destroyed the
// ghost.
Routine Trap::TrapGhostRoutine(Ref<Enemy> enemy) {
    Debug::Log("TrapGhost Started!: " + enemy->GetName());
    co_await NextFrame();
    float elapsed = 0.0f;
    Ref<QuorilGun> gun = WeaponSelector::Instance ? WeaponSelector::Instance->quorilGun : Ref<QuorilGun>();
    const auto overheated = [&gun] { return gun && gun->IsOverheated(); };
    PlayAudio_Sucking();
    const float hold = timeGhostWillFloatAboveTrapBeforeTrapping;
    bool broke = false;
    while (elapsed < hold) {
        elapsed += Time::deltaTime;
        if (showGhostTrappingLogs)
            Debug::Log("<color=green>Player holding ghost on top of Trap! Time left to permanent trapping: " +
                       ToLogText(hold - elapsed) + "</color>");
        if (!enemy || !enemy->IsStaggered() || overheated()) {
            broke = true;
            break;
        }
        co_await NextFrame();
    }
    // The loop can end right after a wait, so the state of that last frame is checked here. With a
    // hold time of 0 this is the only check.
    if (!broke && (!enemy || !enemy->IsStaggered() || overheated())) broke = true;
    // A broken hold leaves the trap placed and open: clearing the handle lets another entry start
    // a new hold, or a swipe call the trap back.
    if (broke) {
        Debug::Log("<color=orange>Breaking 'TrapGhost' Routine! QuorilGun Overheated: " + ToLogText(overheated()) +
                   "</color>");
        _trapGhostRoutine = {};
        co_return;
    }
    // Held through a Ref from here on: the pull and the absorb wait across frames, and the ghost may be destroyed
    // meanwhile (an episode restart destroys every enemy).
    Enemy* caught = enemy.Get();
    EventGhostBeingTrapped.Raise(caught);
    if (!enemy) {
        co_await CaptureLost();
        co_return;
    }
    caught = enemy.Get();
    Debug::Log("enemy.CaughtByTrap()!: " + caught->GetName());
    caught->CaughtByTrap();
    if (_animator) _animator->SetBool(_ANIM_PARAM_GHOST_TRAPPED, true);
    _animatingEnemyTrapped = true;
    Debug::Log("Tween it to get on top of trap ...");

    // The ghost's follower and root motion would keep moving it against the pull.
    if (auto* follow = caught->GetComponent<ARSmoothFollow>())
        follow->SetEnabled(false);
    else
        Debug::LogWarning("Didn't find 'ARSmoothFollow' on Enemy!");
    if (auto* rootMotion = caught->GetComponentInChildren<RootMotionApply>(true)) {
        rootMotion->SetEnabled(false);
        Debug::Log("RootMotionApply disabled on " + rootMotion->GetName());
    }
    Transform& enemyT = caught->GetTransform();
    if (trapCone && trapCone->GetTransform().GetChildCount() > 0)
        enemyT.SetParent(trapCone->GetTransform().GetChild(0), true);
    const Vector3 trapPos = GetTransform().GetPosition();
    // Pulls in x and z only and keeps the ghost's height: from (2, 1.5, 3) over a trap at (1, 0,
    // 1) it moves to (1, 1.5, 1).
    const int pull = engine::Tween::Move(enemyT, Vector3(trapPos.x, enemyT.GetPosition().y, trapPos.z), 0.5f)
                         .SetEase(engine::Ease::InSine)
                         .Id();
    co_await Until([pull, &enemy] { return !engine::Tween(pull).IsActive() || !enemy; });
    if (!enemy) {
        engine::Tween::KillId(pull);
        co_await CaptureLost();
        co_return;
    }

    Debug::Log("Start absorbing it! ...");
    // The flag stays set until the return, so an animation event that came during the pull still
    // counts. There is no time limit: without the event this waits as long as the ghost exists.
    co_await Until([this, &enemy] { return _trapCaptureEnded || !enemy; });
    if (!enemy) {
        co_await CaptureLost();
        co_return;
    }

    Debug::Log("Ghost Trapped!");
    EventGhostTrapped.Raise(enemy.Get());
    _ghostTrapped = true;
    // Tested again because a listener of the event above may have destroyed the ghost. The
    // unkillable mark is lifted before the kill.
    if (enemy) {
        SetTrapSmokeFx(enemy->colorOnGhostTrap);
        enemy->isUnkillable = false;
        enemy->Kill();
    }
    co_await Seconds(2.0f);
    co_await ReturnTrapRoutine(true);
    // The return has just switched the arc and swipes on again; after a capture the trap is spent,
    // so both go off.
    SetCurvedThrowLineEnabled(false);
    if (_animator) _animator->SetBool(_ANIM_PARAM_TRAP_RECOIL, true);
    PlayAudio_TrappedGhostSmoke();
    _trapGhostRoutine = {};
    EventTrapReturned.Raise();
    if (!WeaponSelector::Instance ||
        WeaponSelector::Instance->WeaponEquipped() != WeaponSelector::E_WEAPON_EQUIPPED::TRAP_ALONGSIDE_QUORIL_GUN)
        Disable();
}

// Leaves _ghostTrapped false and the arc on, so a trap that is still equipped can be thrown again
// right away.
Routine Trap::CaptureLost() {
    Debug::LogWarning("The ghost over the trap is gone before its capture ended: the trap comes back empty.");
    co_await ReturnTrapRoutine(true);
    _trapGhostRoutine = {};
    EventTrapReturned.Raise();
    if (!WeaponSelector::Instance ||
        WeaponSelector::Instance->WeaponEquipped() != WeaponSelector::E_WEAPON_EQUIPPED::TRAP_ALONGSIDE_QUORIL_GUN)
        Disable();
}

// Takes about a second: half at the normal follow speed, then half speeding up. The thrown and
// placed flags are cleared only at the end, which keeps a new throw blocked and lets OnDisable
// notice an unfinished return.
Routine Trap::ReturnTrapRoutine(bool fromCapture) {
    Debug::Log("Start Returning Trap!");
    PlayAudio_Returned();
    if (_throwTrapRoutine.IsRunning()) StopRoutine(_throwTrapRoutine);
    co_await NextFrame();
    _animatingEnemyTrapped = false;
    if (_animator) {
        _animator->SetBool(_ANIM_PARAM_PLACED, false);
        _animator->SetBool(_ANIM_PARAM_ACTIVATED, false);
        _animator->SetBool(_ANIM_PARAM_GHOST_TRAPPED, false);
    }
    StopBody();
    float speed = _initFollowSpeed;
    if (_smoothFollow) {
        _smoothFollow->SetEnabled(true);
        _smoothFollow->smoothPosition = true;
        speed = _smoothFollow->followSpeed;
    }
    float remaining = 0.5f;
    co_await Seconds(0.5f);
    while (remaining > 0.0f) {
        remaining -= Time::deltaTime;
        // Adds 1 per frame, not per second: at 60 frames per second about 30 frames raise the
        // default 7 to about 37, before the saved speed is put back.
        if (_smoothFollow) _smoothFollow->followSpeed += 1.0f;
        co_await NextFrame();
    }
    if (_smoothFollow) {
        _smoothFollow->smoothPosition = false;
        _smoothFollow->followSpeed = speed;
    }
    SetCurvedThrowLineEnabled(true);
    _trapHitTheGround = false;
    _trapCaptureEnded = false;
    _trapThrown = false;
    _trapPlaced = false;
    Debug::Log("Trap Return Complete!");
    HideShadow();
    _throwTrapRoutine = {};
    _returnTrapRoutine = {};
    if (fromCapture) co_return;
    // Goes off unless the trap is still the equipped weapon; without a selector it also goes off.
    // The flags are already clear, so OnDisable has nothing to reset.
    if (!WeaponSelector::Instance ||
        WeaponSelector::Instance->WeaponEquipped() != WeaponSelector::E_WEAPON_EQUIPPED::TRAP_ALONGSIDE_QUORIL_GUN)
        Disable();
}
