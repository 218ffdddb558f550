/*
 * Keeps an icon on the screen point of one enemy's anchor and restarts the icon's animator after a
 * wait. Setup has to bind the enemy first, as the frame update does nothing without one. The
 * settings are pointers to members of Enemy, so one body of code serves each kind of warning by
 * reading different fields of the same enemy.
 */
#include "game/enemies/EnemyWarning.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "game/enemies/Enemy.h"

namespace {

// The camera's screen point of the anchor plus its offset (forward and right along the anchor, up along the
// world). Parked at (-9999, -9999, 0) while the enemy or that point is behind the camera, where the projection
// would come out mirrored onto the screen.
Vector3 WarningScreenPoint(const engine::Camera& camera, const Transform& anchor, const Vector3& offset,
                           const Vector3& enemyPosition) {
    const Vector3 point = anchor.GetPosition() + anchor.GetForward() * offset.z + Vector3(0.0f, offset.y, 0.0f) +
                          anchor.GetRight() * offset.x;
    const Transform& eye = camera.GetTransform();
    // The sign of the distance along the view direction decides: with the eye at the origin
    // looking along +z, z = 5 is in front and z = -5 is not. A point level with the eye gives 0
    // and counts as behind.
    const auto inFront = [&](const Vector3& p) { return glm::dot(p - eye.GetPosition(), eye.GetForward()) > 0.0f; };
    if (!inFront(enemyPosition) || !inFront(point)) return Vector3(-9999.0f, -9999.0f, 0.0f);
    return camera.WorldToScreenPoint(point);
}

} // namespace

void EnemyWarning::Describe(engine::TypeBuilder<EnemyWarning>& t) {
    t.Method("DelayedSetLocalScale", &EnemyWarning::DelayedSetLocalScale);
}

EnemyWarning::EnemyWarning(const EnemySettings& settings) : _settings(settings) {}
EnemyWarning::~EnemyWarning() = default;

Enemy* EnemyWarning::GetEnemy() const { return _enemy.Get(); }

void EnemyWarning::Awake() { _animator = GetComponent<engine::Animator>(); }

// Null unbinds the icon, which then stays where it is.
void EnemyWarning::Setup(Enemy* enemy) {
    _enemy = enemy;
    if (!enemy) return;
    // The state names are copied here, while offset, scale and delay are read from the enemy when
    // used, so only those follow later changes.
    _warningAnimNames = enemy->*_settings.animEnterNames;
    const Ref<Transform>& posRef = enemy->*_settings.posRef;
    SetupWarning(posRef ? posRef.Get() : &enemy->GetTransform());
    // Found by the name registered in Describe.
    Invoke("DelayedSetLocalScale", 0.25f);
}

void EnemyWarning::SetupWarning(Transform* transform) { _warningRefPos = transform; }

void EnemyWarning::DelayedSetLocalScale() {
    if (Enemy* enemy = _enemy.Get()) GetTransform().SetLocalScale(Vector3(enemy->*_settings.scale));
}

void EnemyWarning::OnDisable() { _subs.Clear(); }

void EnemyWarning::Update() { UpdateWarning(); }

engine::Camera* EnemyWarning::WarningCamera() { return engine::Camera::Main(); }

void EnemyWarning::UpdateWarning() {
    Enemy* enemy = _enemy.Get();
    engine::Camera* camera = WarningCamera();
    // With any of the three missing, the icon keeps its last position.
    if (!enemy || !_warningRefPos || !camera) return;
    GetTransform().SetPosition(
        WarningScreenPoint(*camera, *_warningRefPos, enemy->*_settings.offset, enemy->GetTransform().GetPosition()));
}

// The null tests matter: an enemy without an animator would otherwise match a null argument.
bool EnemyWarning::IsOwnAnimator(const engine::Animator* animator) const {
    const Enemy* enemy = _enemy.Get();
    return enemy && animator && animator == enemy->GetAnimator();
}

bool EnemyWarning::IsListed(const engine::AnimatorStateInfo& info) const {
    return std::any_of(_warningAnimNames.begin(), _warningAnimNames.end(),
                       [&](const std::string& name) { return info.IsName(name); });
}

// Stopping the pending wait first makes a repeated call start it over: with a delay of 2, calls at
// 0 and 1.5 seconds give one restart at 3.5.
void EnemyWarning::ResetAnimator() {
    StopRoutine(_delayResetAnimatorRoutine);
    _delayResetAnimatorRoutine = StartRoutine(DelayResetAnimator());
}

void EnemyWarning::RestartAnimator(engine::Animator& animator) {
    animator.speed = 1.0f;
    animator.Rebind();
}

Routine EnemyWarning::DelayResetAnimator() {
    const float delay = _enemy ? _enemy.Get()->*_settings.delay : 0.0f;
    co_await Seconds(delay);
    if (_animator) RestartAnimator(*_animator);
    // Clears the handle, so that IsWaitingToRestart reports no pending restart.
    _delayResetAnimatorRoutine = {};
}
