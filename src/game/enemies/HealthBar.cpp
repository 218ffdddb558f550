/*
 * Places a health gauge over its owner on the screen and decides each frame whether it shows.
 * Setup stores the owner and resets the gauge to full and hidden. Update then passes the owner's
 * health to UpdateHealthBar, which projects the anchor point, tests visibility and hands the
 * health to the base gauge only while the owner can be seen. Cut-scene and enemy events set flags
 * that the same method reads, so their effect outlasts the next update.
 */
#include "game/enemies/HealthBar.h"

#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyWeakPoint.h"
#include "game/framework/GameManager.h"

using engine::ui::Image;

void HealthBar::Describe(engine::TypeBuilder<HealthBar>& t) {
    t.Field("healthBarBackground", &HealthBar::healthBarBackground);
}

HealthBar::HealthBar() = default;
HealthBar::~HealthBar() = default;

Enemy* HealthBar::GetEnemy() const { return _enemy.Get(); }

EnemyWeakPoint* HealthBar::GetWeakPoint() const { return _enemyWeakpoint.Get(); }

void HealthBar::Setup(Enemy* enemy) {
    _enemy = enemy;
    if (enemy) SetupHealthBar(enemy->initHealth, &enemy->GetTransform());
}

void HealthBar::Setup(EnemyWeakPoint* enemyWeakpoint) {
    _enemyWeakpoint = enemyWeakpoint;
    if (enemyWeakpoint) SetupHealthBar(enemyWeakpoint->InitHealth(), &enemyWeakpoint->GetTransform());
}

void HealthBar::SetupHealthBar(int health, Transform* transform) {
    _initHealth = health;
    // A bar set up again (a weak point of a re-used enemy) starts over full.
    _currentHealthBarIndex = 0;
    _targetFillAmount = 1.0f;
    for (const Ref<Image>& image : {healthBar, damageBar, blinkBar})
        if (image) image->SetFillAmount(1.0f);
    UpdateTargetColors();
    _healthBarRefPos = transform;
    // Sampled at set-up. The margin widens only the upper limits: at a width of 1920 the bar stays
    // until x passes 2020, but it hides as soon as x falls below 0.
    _screenWidth = Screen::width + SCREEN_BORDER_OFFSET;
    _screenHeight = Screen::height + SCREEN_BORDER_OFFSET;
    SetHealthBar(false);
}

void HealthBar::SetHealthBar(bool value) {
    for (const Ref<Image>& image : {healthBar, healthBarBackground, nextHealthBar, damageBar})
        if (image) image->SetEnabled(value);
    // The flash image joins the others only during a flash; otherwise showing the bar would also
    // show a flash with no hit behind it.
    if (blinkBar) blinkBar->SetEnabled(value && _isBlinking);
}

void HealthBar::SetHealthBarFromEnemy(Enemy* enemy, bool value) {
    // The event is shared by the bars, so calls for another enemy are ignored. The flag has to
    // keep the choice, since UpdateHealthBar sets the images again on each visible frame.
    if (!enemy || enemy != _enemy.Get()) return;
    _isForcefullyHidden = !value;
    SetHealthBar(value);
}

void HealthBar::SetHealthBarCinematic(bool value) {
    _isOnCinematic = value;
    // Hides at the end of a cut-scene too; the next UpdateHealthBar brings the bar back after
    // testing its position.
    SetHealthBar(false);
}

void HealthBar::OnEnable() {
    _subs.Add(GameManager::EventSetEnemyCutsceneActive, this, &HealthBar::SetHealthBarCinematic);
    _subs.Add(Enemy::EventSetHealthbarsValue, this, &HealthBar::SetHealthBarFromEnemy);
    _currentOffscreenFrames = 0;
}

void HealthBar::OnDisable() { _subs.Clear(); }

void HealthBar::UpdateTargetColors() {
    HealthGauge::UpdateTargetColors();
    const int n = static_cast<int>(healthBarFullColors.size());
    if (_currentHealthBarIndex < 0 || _currentHealthBarIndex >= n) return;
    // Shows the colour to come: with three colours, index 1 gives colour 2, and index 2, the last,
    // gives clear.
    if (nextHealthBar)
        nextHealthBar->SetColor(_currentHealthBarIndex + 1 < n
                                    ? healthBarFullColors[static_cast<size_t>(_currentHealthBarIndex + 1)]
                                    : engine::Colors::clear);
}

void HealthBar::Update() {
    if (Enemy* enemy = _enemy.Get(); enemy && enemy->showHealthBar)
        UpdateHealthBar(enemy->Health());
    else if (EnemyWeakPoint* weakPoint = _enemyWeakpoint.Get(); weakPoint && weakPoint->ShowHealthBars())
        UpdateHealthBar(weakPoint->Health());
    AnimateGauge();
}

Vector3 HealthBar::Anchor() const {
    if (Enemy* enemy = _enemy.Get()) {
        const Transform& t = enemy->GetTransform();
        const Vector3& o = enemy->healthBarOffset;
        // The offset is measured along the enemy's own axes, so it turns with the enemy.
        return t.GetPosition() + t.GetForward() * o.z + t.GetUp() * o.y + t.GetRight() * o.x;
    }
    return _healthBarRefPos ? _healthBarRefPos->GetPosition() : Vector3(0.0f);
}

GameObject* HealthBar::Owner() const {
    if (Enemy* enemy = _enemy.Get()) return &enemy->GetGameObject();
    if (EnemyWeakPoint* weakPoint = _enemyWeakpoint.Get()) return &weakPoint->GetGameObject();
    return nullptr;
}

void HealthBar::UpdateHealthBar(int health) {
    engine::Camera* camera = engine::Camera::Main();
    Vector3 s = camera ? camera->WorldToScreenPoint(Anchor()) : Vector3(-1.0f);
    // Pushes the point past the upper limits for the first updates after activation: an x of 960
    // becomes 10959, beyond 2020, so the test below hides the bar.
    if (_currentOffscreenFrames < _OFFSCREEN_FRAMES) {
        ++_currentOffscreenFrames;
        s.x += 9999.0f;
        s.y += 9999.0f;
    }
    GameObject* owner = Owner();
    Enemy* enemy = _enemy.Get();
    EnemyWeakPoint* weakPoint = _enemyWeakpoint.Get();
    // A depth of exactly 0 (the anchor in the camera's plane) projects onto the screen centre: hidden too.
    const bool hidden = s.x < 0.0f || s.y < 0.0f || s.z <= 0.0f || s.x > static_cast<float>(_screenWidth) ||
                        s.y > static_cast<float>(_screenHeight) || !owner || !owner->IsActiveInHierarchy() ||
                        (enemy && enemy->IsDead()) || (weakPoint && weakPoint->IsDead()) || _isOnCinematic;
    // Returning before the base call leaves the target fill as it was, so health lost while hidden
    // starts its animation on the first visible update.
    if (hidden) {
        SetHealthBar(false);
        return;
    }
    SetHealthBar(!_isForcefullyHidden);
    GetTransform().SetPosition(s);
    HealthGauge::UpdateHealthBar(health);
}
