/*
 * Moves, scales and tints a crosshair from two sources: the gun's state, polled in Update, and its
 * gaze events, which set a flag and the centre colour. Awake records the canvas and the resting
 * scale, and Start records half the canvas size, which WorldToCanvasPos needs to measure from the
 * centre. Update then eases the position and scale towards their targets, so a change of target
 * never makes a jump on a normal frame. Event subscriptions last from OnEnable to OnDisable.
 */
#include "game/player/QuorilgunCrosshair.h"

#include "engine/anim/Animator.h"
#include "engine/math/VectorMath.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/enemies/Enemy.h"
#include "game/player/QuorilGun.h"

using engine::ui::RectTransform;

void QuorilgunCrosshair::Describe(engine::TypeBuilder<QuorilgunCrosshair>& t) {
    t.Field("crosshairImage", &QuorilgunCrosshair::crosshairImage)
        .Field("crosshairCenterImage", &QuorilgunCrosshair::crosshairCenterImage)
        .Field("normalCrosshair", &QuorilgunCrosshair::normalCrosshair)
        .Field("crosshairAnimator", &QuorilgunCrosshair::crosshairAnimator)
        .Field("crosshairCenterGazeColor", &QuorilgunCrosshair::crosshairCenterGazeColor)
        .Field("crosshairFollowSpeed", &QuorilgunCrosshair::crosshairFollowSpeed)
        .Field("aimedCrosshairScale", &QuorilgunCrosshair::aimedCrosshairScale)
        .Field("aimedCrosshairLerpSpeed", &QuorilgunCrosshair::aimedCrosshairLerpSpeed)
        .Field("_quorilgun", &QuorilgunCrosshair::_quorilgun)
        .Field("_ownCanvasRectTransform", &QuorilgunCrosshair::_ownCanvasRectTransform);
    t.Method("Show", &QuorilgunCrosshair::Show).Method("Hide", &QuorilgunCrosshair::Hide);
}

QuorilgunCrosshair::QuorilgunCrosshair() = default;
QuorilgunCrosshair::~QuorilgunCrosshair() = default;

// A reference that is already set wins and skips the search. OnEnable calls this again, so a gun
// that did not exist at Awake can still be picked up.
void QuorilgunCrosshair::FindWeapon() {
    if (!_quorilgun) _quorilgun = engine::FindObjectOfType<QuorilGun>(true);
}

void QuorilgunCrosshair::Awake() {
    FindWeapon();
    _rectTransform = GetComponent<RectTransform>();
    // Without an assigned canvas the direct parent's rectangle is used. If that is missing too,
    // SpaceSize falls back to the screen size.
    if (!_ownCanvasRectTransform)
        if (Transform* parent = GetTransform().GetParent())
            _ownCanvasRectTransform = parent->GetGameObject().GetComponent<RectTransform>();
    // Only x is kept, because Update applies one number to all three axes.
    _initCrosshairScale = GetTransform().GetLocalScale().x;
}

void QuorilgunCrosshair::OnEnable() {
    FindWeapon();
    ShowCrosshair(true);
    _subs.Add(QuorilGun::EventWeaponEnemyEnterGaze, this, &QuorilgunCrosshair::HandleEnemyEnterGaze);
    _subs.Add(QuorilGun::EventWeaponEnemyExitGaze, this, &QuorilgunCrosshair::HandleEnemyExitGaze);
}

void QuorilgunCrosshair::OnDisable() {
    ShowCrosshair(false);
    _subs.Clear();
}

void QuorilgunCrosshair::Start() {
    if (crosshairCenterImage) crosshairCenterImage->SetSprite(normalCrosshair);
    // WorldToCanvasPos subtracts this to move the origin from the corner to the centre. It is zero
    // until Start has run.
    _uiOffset = SpaceSize() * 0.5f;
    // OnEnable turned the images on without looking at the gun; this turns them off again when
    // none was found.
    ShowCrosshair(static_cast<bool>(_quorilgun));
}

void QuorilgunCrosshair::Show() { GetGameObject().SetActive(true); }

void QuorilgunCrosshair::Hide() { GetGameObject().SetActive(false); }

void QuorilgunCrosshair::ShowCrosshair(bool show) {
    if (crosshairImage) crosshairImage->SetEnabled(show);
    if (crosshairCenterImage) crosshairCenterImage->SetEnabled(show);
    _isVisible = show;
}

Vector2 QuorilgunCrosshair::SpaceSize() const {
    if (!_ownCanvasRectTransform) return Vector2(static_cast<float>(Screen::width), static_cast<float>(Screen::height));
    const auto rect = _ownCanvasRectTransform->GetRect();
    return Vector2(rect.width, rect.height);
}

Vector2 QuorilgunCrosshair::WorldToCanvasPos(const Vector3& worldPosition) const {
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return Vector2(0.0f);
    const Vector3 v = camera->WorldToViewportPoint(worldPosition);
    // Behind the camera the projection comes out mirrored onto the screen: stay at the centre instead.
    if (v.z <= 0.0f) return Vector2(0.0f);
    const Vector2 size = SpaceSize();
    // Viewport coordinates run from 0 to 1 across the view. On a 1000 by 600 canvas the offset is
    // (500, 300), so a viewport point (0.75, 0.5) becomes (750, 300) and then (250, 0), right of
    // the centre.
    return Vector2(v.x * size.x, v.y * size.y) - _uiOffset;
}

void QuorilgunCrosshair::Update() {
    const float dt = Time::deltaTime;
    QuorilGun* gun = _quorilgun.Get();
    // Zero is the centre of the space, and it stays the target unless the gun is both shooting and
    // aimed at an enemy.
    Vector2 target(0.0f);
    const bool shooting = gun && gun->IsShooting();
    if (Enemy* enemy = gun ? gun->CurrentAimedEnemy() : nullptr; enemy && shooting) {
        const GameObject* vfx = enemy->damageVFX.Get();
        target = WorldToCanvasPos(vfx ? vfx->GetTransform().GetPosition() : enemy->GetTransform().GetPosition());
    }
    // Each frame covers a share of the distance left: at 0.02 s and speed 10 that is a fifth. The
    // clamp keeps a long frame from overshooting; from 0.1 s on, it lands on the target.
    if (_rectTransform)
        _rectTransform->SetAnchoredPosition(
            engine::Lerp(_rectTransform->GetAnchoredPosition(), target, Mathf::Clamp01(dt * crosshairFollowSpeed)));
    const float s = _aimingAtEnemy ? aimedCrosshairScale : _initCrosshairScale;
    GetTransform().SetLocalScale(
        engine::Lerp(GetTransform().GetLocalScale(), Vector3(s), Mathf::Clamp01(dt * aimedCrosshairLerpSpeed)));
    if (crosshairAnimator) crosshairAnimator->SetBool("Shooting", shooting);
}

void QuorilgunCrosshair::HandleEnemyEnterGaze(IDamageable*) {
    if (crosshairCenterImage) crosshairCenterImage->SetColor(crosshairCenterGazeColor);
    _aimingAtEnemy = true;
}

void QuorilgunCrosshair::HandleEnemyExitGaze() {
    if (crosshairCenterImage) crosshairCenterImage->SetColor(engine::Colors::white);
    _aimingAtEnemy = false;
}
