#include "game/enemies/HealthBar.h"

#include <cmath>

#include "engine/math/VectorMath.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyWeakPoint.h"
#include "game/framework/GameManager.h"

using engine::ui::Image;

void HealthBar::Describe(engine::TypeBuilder<HealthBar>& t) {
    t.Field("healthBar", &HealthBar::healthBar)
        .Field("nextHealthBar", &HealthBar::nextHealthBar)
        .Field("healthBarBackground", &HealthBar::healthBarBackground)
        .Field("damageBar", &HealthBar::damageBar)
        .Field("healthBarFullColors", &HealthBar::healthBarFullColors)
        .Field("healthBarEmptyColor", &HealthBar::healthBarEmptyColor)
        .Field("damageBarColor", &HealthBar::damageBarColor)
        .Field("blinkBar", &HealthBar::blinkBar)
        .Field("damageAnimationSpeed", &HealthBar::damageAnimationSpeed)
        .Field("damageBarDelay", &HealthBar::damageBarDelay)
        .Field("useShake", &HealthBar::useShake)
        .Field("shakeValue", &HealthBar::shakeValue)
        .Field("shakeMult", &HealthBar::shakeMult)
        .Field("shakeRotMag", &HealthBar::shakeRotMag)
        .Field("shakeDecay", &HealthBar::shakeDecay)
        .Field("blinkTime", &HealthBar::blinkTime);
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
    _screenWidth = Screen::width + SCREEN_BORDER_OFFSET;
    _screenHeight = Screen::height + SCREEN_BORDER_OFFSET;
    SetHealthBar(false);
}

void HealthBar::SetHealthBar(bool value) {
    for (const Ref<Image>& image : {healthBar, healthBarBackground, nextHealthBar, damageBar})
        if (image) image->SetEnabled(value);
    if (blinkBar) blinkBar->SetEnabled(value && _isBlinking);
}

void HealthBar::SetHealthBarFromEnemy(Enemy* enemy, bool value) {
    if (!enemy || enemy != _enemy.Get()) return;
    _isForcefullyHidden = !value;
    SetHealthBar(value);
}

void HealthBar::SetHealthBarCinematic(bool value) {
    _isOnCinematic = value;
    SetHealthBar(false);
}

void HealthBar::OnEnable() {
    _subs.Add(GameManager::EventSetEnemyCutsceneActive, this, &HealthBar::SetHealthBarCinematic);
    _subs.Add(Enemy::EventSetHealthbarsValue, this, &HealthBar::SetHealthBarFromEnemy);
    _currentOffscreenFrames = 0;
}

void HealthBar::OnDisable() { _subs.Clear(); }

void HealthBar::Start() {
    _initHealthBarPos = kRestPosition;
    if (blinkBar) _blinkBarColor = blinkBar->GetColor();
    _fullBarFillAmount = healthBarFullColors.empty() ? 1.0f : 1.0f / static_cast<float>(healthBarFullColors.size());
    if (damageBar) damageBar->SetColor(damageBarColor);
    UpdateTargetColors();
}

void HealthBar::UpdateTargetColors() {
    const int n = static_cast<int>(healthBarFullColors.size());
    if (_currentHealthBarIndex < 0 || _currentHealthBarIndex >= n) return;
    if (healthBar) healthBar->SetColor(healthBarFullColors[static_cast<size_t>(_currentHealthBarIndex)]);
    if (nextHealthBar)
        nextHealthBar->SetColor(_currentHealthBarIndex + 1 < n
                                    ? healthBarFullColors[static_cast<size_t>(_currentHealthBarIndex + 1)]
                                    : engine::Colors::clear);
}

void HealthBar::Update() {
    const float dt = Time::deltaTime;
    if (Enemy* enemy = _enemy.Get(); enemy && enemy->showHealthBar)
        UpdateHealthBar(enemy->Health());
    else if (EnemyWeakPoint* weakPoint = _enemyWeakpoint.Get(); weakPoint && weakPoint->ShowHealthBars())
        UpdateHealthBar(weakPoint->Health());
    UpdateFillAmmount();

    if (useShake) {
        engine::ui::RectTransform* rect = healthBar ? &healthBar->GetRectTransform() : nullptr;
        if (_isShaking && shakeValue > 0.0f) {
            _shakeTimeCounter += shakeMult * dt * std::pow(shakeValue, 0.3f);
            const float n = Mathf::PerlinNoise(0.0f, _shakeTimeCounter);
            if (rect)
                rect->SetAnchoredPosition(
                    Vector2(_initHealthBarPos.x + shakeValue * shakeRotMag * (n - 0.5f) * 2.0f, _initHealthBarPos.y));
            shakeValue -= dt * shakeDecay;
        } else {
            if (rect) rect->SetAnchoredPosition(engine::Lerp(rect->GetAnchoredPosition(), _initHealthBarPos, dt));
            _isShaking = false;
        }
    }

    if (_isBlinking) {
        _blinkTimeCounter += dt;
        Color c = _blinkBarColor;
        c.a = blinkTime > 0.0f ? 1.0f - _blinkTimeCounter / blinkTime : 0.0f;
        if (blinkBar) blinkBar->SetColor(c);
        if (_blinkTimeCounter >= blinkTime) {
            _isBlinking = false;
            _blinkTimeCounter = 0.0f;
            if (blinkBar) blinkBar->SetEnabled(false);
        }
    }
}

Vector3 HealthBar::Anchor() const {
    if (Enemy* enemy = _enemy.Get()) {
        const Transform& t = enemy->GetTransform();
        const Vector3& o = enemy->healthBarOffset;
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
    if (hidden) {
        SetHealthBar(false);
        return;
    }
    SetHealthBar(!_isForcefullyHidden);
    GetTransform().SetPosition(s);

    const float target = _initHealth != 0 ? static_cast<float>(health) / static_cast<float>(_initHealth) : 0.0f;
    const bool lost = target < _targetFillAmount;
    _targetFillAmount = target;
    if (lost) AnimateBar();
    if (healthBar && _currentHealthBarIndex < static_cast<int>(healthBarFullColors.size()))
        healthBar->SetColor(engine::Lerp(healthBarFullColors[static_cast<size_t>(_currentHealthBarIndex)],
                                         healthBarEmptyColor, 1.0f - healthBar->GetFillAmount()));
}

void HealthBar::UpdateFillAmmount() {
    const float dt = Time::deltaTime;
    const int n = std::max(static_cast<int>(healthBarFullColors.size()), 1);
    const auto used = [&] {
        return (1.0f - _targetFillAmount) * static_cast<float>(n) -
               _fullBarFillAmount * static_cast<float>(_currentHealthBarIndex) * static_cast<float>(n);
    };
    float a = used();
    while (a > 1.0f && _currentHealthBarIndex < n - 1) {
        ++_currentHealthBarIndex;
        UpdateTargetColors();
        if (damageBar) damageBar->SetFillAmount(1.0f);
        a = used();
    }
    if (healthBar) {
        healthBar->SetFillAmount(Mathf::Lerp(healthBar->GetFillAmount(), 1.0f - a, dt * damageAnimationSpeed));
        if (blinkBar) blinkBar->SetFillAmount(healthBar->GetFillAmount());
    }
    if (damageBar && Time::time - _damageBarCurrentDelayTime >= damageBarDelay)
        damageBar->SetFillAmount(Mathf::Lerp(damageBar->GetFillAmount(), 1.0f - a, dt * damageAnimationSpeed));
}

void HealthBar::AnimateBar() {
    shakeValue += 4.0f;
    _blinkTimeCounter = 0.0f;
    if (blinkBar) blinkBar->SetEnabled(!_isForcefullyHidden);
    _isBlinking = true;
    _isShaking = true;
    _blinkBarColor = engine::Colors::white;
    if (Time::time - _damageBarCurrentDelayTime >= damageBarDelay && damageBar && healthBar)
        damageBar->SetFillAmount(healthBar->GetFillAmount());
    _damageBarCurrentDelayTime = Time::time;
}

bool HealthBar::IsAnimatingDamageBar() const { return Time::time - _damageBarCurrentDelayTime < damageBarDelay; }

Vector2 HealthBar::GetVector2() const {
    return Vector2((Mathf::PerlinNoise(0.0f, _shakeTimeCounter) - 0.5f) * 2.0f, 0.0f);
}

float HealthBar::GetFloat(float seed) const { return (Mathf::PerlinNoise(seed, _shakeTimeCounter) - 0.5f) * 2.0f; }
