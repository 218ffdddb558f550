#include "game/enemies/CircleHealthBar.h"

#include <cmath>

#include "engine/math/VectorMath.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyManager.h"
#include "game/enemies/EnemyWeakPoint.h"

using engine::ui::Image;

void CircleHealthBar::Describe(engine::TypeBuilder<CircleHealthBar>& t) {
    t.Field("healthBar", &CircleHealthBar::healthBar)
        .Field("nextHealthBar", &CircleHealthBar::nextHealthBar)
        .Field("damageBar", &CircleHealthBar::damageBar)
        .Field("healthBarFullColors", &CircleHealthBar::healthBarFullColors)
        .Field("healthBarEmptyColor", &CircleHealthBar::healthBarEmptyColor)
        .Field("damageBarColor", &CircleHealthBar::damageBarColor)
        .Field("blinkBar", &CircleHealthBar::blinkBar)
        .Field("damageAnimationSpeed", &CircleHealthBar::damageAnimationSpeed)
        .Field("damageBarDelay", &CircleHealthBar::damageBarDelay)
        .Field("useShake", &CircleHealthBar::useShake)
        .Field("shakeValue", &CircleHealthBar::shakeValue)
        .Field("shakeMult", &CircleHealthBar::shakeMult)
        .Field("shakeRotMag", &CircleHealthBar::shakeRotMag)
        .Field("shakeDecay", &CircleHealthBar::shakeDecay)
        .Field("blinkTime", &CircleHealthBar::blinkTime)
        .Field("healthBarGlow", &CircleHealthBar::healthBarGlow)
        .Field("backgroundBarGlow", &CircleHealthBar::backgroundBarGlow);
}

CircleHealthBar::CircleHealthBar() = default;
CircleHealthBar::~CircleHealthBar() = default;

Enemy* CircleHealthBar::GetEnemy() const { return _enemy.Get(); }

EnemyManager* CircleHealthBar::Manager() {
    if (!_enemyManager) _enemyManager = engine::FindObjectOfType<EnemyManager>();
    return _enemyManager.Get();
}

bool CircleHealthBar::HasBinding() const { return _enemy || _enemyWeakpoint; }

void CircleHealthBar::OnEnable() {
    _subs.Add(Enemy::EventEnemyKilled, this, &CircleHealthBar::HandleEventEnemyKilled);
    if (!HasBinding())
        if (EnemyManager* manager = Manager())
            if (Enemy* main = manager->GetMainEnemy(); main && !main->IsDead()) Setup(main);
}

void CircleHealthBar::OnDisable() { _subs.Clear(); }

void CircleHealthBar::Start() {
    _initHealthBarPos = kRestPosition;
    if (blinkBar) _blinkBarColor = blinkBar->GetColor();
    _fullBarFillAmount = healthBarFullColors.empty() ? 1.0f : 1.0f / static_cast<float>(healthBarFullColors.size());
    if (damageBar) damageBar->SetColor(damageBarColor);
    UpdateTargetColors();
}

void CircleHealthBar::Setup(Enemy* enemy) {
    if (!enemy) {
        Debug::LogWarning("Trying to Setup Null Enemy!");
    } else {
        Debug::Log("CircleHealthBar.Setup() - Enemy: " + enemy->GetGameObject().name);
        _enemy = enemy;
        SetupHealthBar(enemy->initHealth, &enemy->GetTransform());
    }
    ResetHPBars();
    SetHealthBarVisible(true);
}

void CircleHealthBar::Setup(EnemyWeakPoint* enemyWeakpoint) {
    _enemyWeakpoint = enemyWeakpoint;
    if (enemyWeakpoint) SetupHealthBar(enemyWeakpoint->InitHealth(), &enemyWeakpoint->GetTransform());
    ResetHPBars();
    SetHealthBarVisible(true);
}

void CircleHealthBar::SetupHealthBar(int health, Transform*) { _initHealth = health; }

void CircleHealthBar::SetHealthBarVisible(bool value) {
    for (const Ref<Image>& image : {healthBar, nextHealthBar, damageBar, healthBarGlow, backgroundBarGlow})
        if (image) image->SetEnabled(value);
    if (blinkBar) blinkBar->SetEnabled(value && _isBlinking);
}

void CircleHealthBar::ResetHPBars() {
    for (const Ref<Image>& image : {healthBar, nextHealthBar, damageBar, blinkBar, healthBarGlow, backgroundBarGlow})
        if (image) image->SetFillAmount(1.0f);
}

void CircleHealthBar::HandleEventEnemyKilled(Enemy* enemy, int) {
    if (enemy && enemy == _enemy.Get()) SetHealthBarVisible(false);
}

void CircleHealthBar::UpdateTargetColors() {
    const int n = static_cast<int>(healthBarFullColors.size());
    if (_currentHealthBarIndex < 0 || _currentHealthBarIndex >= n) return;
    if (healthBar) healthBar->SetColor(healthBarFullColors[static_cast<size_t>(_currentHealthBarIndex)]);
}

void CircleHealthBar::Update() {
    const float dt = Time::deltaTime;
    if (!HasBinding())
        if (EnemyManager* manager = Manager(); manager && manager->SpawnedEnemyCount() > 0)
            Setup(manager->GetMainEnemy());
    if (Enemy* enemy = _enemy.Get())
        UpdateHealthBar(enemy->Health());
    else if (EnemyWeakPoint* weakPoint = _enemyWeakpoint.Get())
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

void CircleHealthBar::UpdateHealthBar(int health) {
    const float target = _initHealth != 0 ? static_cast<float>(health) / static_cast<float>(_initHealth) : 0.0f;
    const bool lost = target < _targetFillAmount;
    _targetFillAmount = target;
    if (lost) AnimateBar();
    if (healthBar && _currentHealthBarIndex < static_cast<int>(healthBarFullColors.size()))
        healthBar->SetColor(engine::Lerp(healthBarFullColors[static_cast<size_t>(_currentHealthBarIndex)],
                                         healthBarEmptyColor, 1.0f - healthBar->GetFillAmount()));
}

void CircleHealthBar::UpdateFillAmmount() {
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
        const float fill = healthBar->GetFillAmount();
        if (blinkBar) blinkBar->SetFillAmount(fill);
        if (healthBarGlow) healthBarGlow->SetFillAmount(fill);
        if (backgroundBarGlow) backgroundBarGlow->SetFillAmount(1.0f - (healthBarGlow ? fill : 1.0f));
    }
    if (damageBar && Time::time - _damageBarCurrentDelayTime >= damageBarDelay)
        damageBar->SetFillAmount(Mathf::Lerp(damageBar->GetFillAmount(), 1.0f - a, dt * damageAnimationSpeed));
}

void CircleHealthBar::AnimateBar() {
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

bool CircleHealthBar::IsAnimatingDamageBar() const { return Time::time - _damageBarCurrentDelayTime < damageBarDelay; }

Vector2 CircleHealthBar::GetVector2() const {
    return Vector2((Mathf::PerlinNoise(0.0f, _shakeTimeCounter) - 0.5f) * 2.0f, 0.0f);
}

float CircleHealthBar::GetFloat(float seed) const {
    return (Mathf::PerlinNoise(seed, _shakeTimeCounter) - 0.5f) * 2.0f;
}
