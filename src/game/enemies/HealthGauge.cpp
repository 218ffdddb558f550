/*
 * Turns a health value into a segmented bar and plays the response to a loss. UpdateHealthBar
 * stores the target as a fraction of the initial health and, on a drop, AnimateBar arms the flash,
 * the shake and the damage bar's delay. AnimateGauge then moves them on by one frame, with
 * UpdateFillAmmount choosing the segment from the target. Start has to run first, as it works out
 * the share of one segment.
 */
#include "game/enemies/HealthGauge.h"

#include <cmath>

#include "engine/math/VectorMath.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

void HealthGauge::Describe(engine::TypeBuilder<HealthGauge>& t) {
    t.Field("healthBar", &HealthGauge::healthBar)
        .Field("nextHealthBar", &HealthGauge::nextHealthBar)
        .Field("damageBar", &HealthGauge::damageBar)
        .Field("healthBarFullColors", &HealthGauge::healthBarFullColors)
        .Field("healthBarEmptyColor", &HealthGauge::healthBarEmptyColor)
        .Field("damageBarColor", &HealthGauge::damageBarColor)
        .Field("blinkBar", &HealthGauge::blinkBar)
        .Field("damageAnimationSpeed", &HealthGauge::damageAnimationSpeed)
        .Field("damageBarDelay", &HealthGauge::damageBarDelay)
        .Field("useShake", &HealthGauge::useShake)
        .Field("shakeValue", &HealthGauge::shakeValue)
        .Field("shakeMult", &HealthGauge::shakeMult)
        .Field("shakeRotMag", &HealthGauge::shakeRotMag)
        .Field("shakeDecay", &HealthGauge::shakeDecay)
        .Field("blinkTime", &HealthGauge::blinkTime);
}

HealthGauge::HealthGauge() = default;
HealthGauge::~HealthGauge() = default;

void HealthGauge::Start() {
    _initHealthBarPos = kRestPosition;
    if (blinkBar) _blinkBarColor = blinkBar->GetColor();
    _fullBarFillAmount = healthBarFullColors.empty() ? 1.0f : 1.0f / static_cast<float>(healthBarFullColors.size());
    if (damageBar) damageBar->SetColor(damageBarColor);
    UpdateTargetColors();
}

void HealthGauge::UpdateTargetColors() {
    const int n = static_cast<int>(healthBarFullColors.size());
    if (_currentHealthBarIndex < 0 || _currentHealthBarIndex >= n) return;
    if (healthBar) healthBar->SetColor(healthBarFullColors[static_cast<size_t>(_currentHealthBarIndex)]);
}

void HealthGauge::AnimateGauge() {
    const float dt = Time::deltaTime;
    UpdateFillAmmount();
    if (useShake) Shake(dt);
    if (_isBlinking) Blink(dt);
}

void HealthGauge::Shake(float dt) {
    engine::ui::RectTransform* rect = healthBar ? &healthBar->GetRectTransform() : nullptr;
    // Strength both widens and speeds up the shake while it drains: a strength of 4 moves the bar
    // by up to 3.2 units at a shakeRotMag of 0.8, and lasts about 3 seconds at a decay of 1.3.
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

void HealthGauge::Blink(float dt) {
    _blinkTimeCounter += dt;
    Color c = _blinkBarColor;
    // Fades linearly: 0.1 s into a 0.25 s flash the alpha is 0.6. A blinkTime of 0 skips the
    // division and ends the flash in this same call.
    c.a = blinkTime > 0.0f ? 1.0f - _blinkTimeCounter / blinkTime : 0.0f;
    if (blinkBar) blinkBar->SetColor(c);
    if (_blinkTimeCounter >= blinkTime) {
        _isBlinking = false;
        _blinkTimeCounter = 0.0f;
        if (blinkBar) blinkBar->SetEnabled(false);
    }
}

void HealthGauge::UpdateHealthBar(int health) {
    const float target = _initHealth != 0 ? static_cast<float>(health) / static_cast<float>(_initHealth) : 0.0f;
    // Compared before the target is overwritten; equal or higher health starts no animation.
    const bool lost = target < _targetFillAmount;
    _targetFillAmount = target;
    if (lost) AnimateBar();
    // The tint follows the fill on show, not the target, so it fades as the bar slides: at a fill
    // of 0.25 it is 75% of the way to the empty colour.
    if (healthBar && _currentHealthBarIndex < static_cast<int>(healthBarFullColors.size()))
        healthBar->SetColor(engine::Lerp(healthBarFullColors[static_cast<size_t>(_currentHealthBarIndex)],
                                         healthBarEmptyColor, 1.0f - healthBar->GetFillAmount()));
}

void HealthGauge::UpdateFillAmmount() {
    const float dt = Time::deltaTime;
    const int n = std::max(static_cast<int>(healthBarFullColors.size()), 1);
    // The lost share of the current segment. With four colours and 60% health it is 0.4 * 4 = 1.6
    // at index 0; the loop steps to index 1, where 0.6 is left, so the bar heads for a fill of
    // 0.4.
    const auto used = [&] {
        return (1.0f - _targetFillAmount) * static_cast<float>(n) -
               _fullBarFillAmount * static_cast<float>(_currentHealthBarIndex) * static_cast<float>(n);
    };
    float a = used();
    // A value of exactly 1 stays on its segment, then empty, and the last segment is not left. One
    // large loss can step over several segments.
    while (a > 1.0f && _currentHealthBarIndex < n - 1) {
        ++_currentHealthBarIndex;
        UpdateTargetColors();
        if (damageBar) damageBar->SetFillAmount(1.0f);
        a = used();
    }
    if (healthBar) {
        healthBar->SetFillAmount(Mathf::Lerp(healthBar->GetFillAmount(), 1.0f - a, dt * damageAnimationSpeed));
        FollowFill(healthBar->GetFillAmount());
    }
    if (damageBar && Time::time - _damageBarCurrentDelayTime >= damageBarDelay)
        damageBar->SetFillAmount(Mathf::Lerp(damageBar->GetFillAmount(), 1.0f - a, dt * damageAnimationSpeed));
}

void HealthGauge::FollowFill(float fill) {
    if (blinkBar) blinkBar->SetFillAmount(fill);
}

void HealthGauge::AnimateBar() {
    shakeValue += 4.0f;
    _blinkTimeCounter = 0.0f;
    if (blinkBar) blinkBar->SetEnabled(!_isForcefullyHidden);
    _isBlinking = true;
    _isShaking = true;
    _blinkBarColor = engine::Colors::white;
    // Tested before the delay restarts below. After a quiet spell the damage bar starts from the
    // fill on show; a hit within the delay leaves it in place, so quick hits add up to one long
    // drop.
    if (Time::time - _damageBarCurrentDelayTime >= damageBarDelay && damageBar && healthBar)
        damageBar->SetFillAmount(healthBar->GetFillAmount());
    _damageBarCurrentDelayTime = Time::time;
}

// True during the wait only, not while the damage bar slides afterwards.
bool HealthGauge::IsAnimatingDamageBar() const { return Time::time - _damageBarCurrentDelayTime < damageBarDelay; }

Vector2 HealthGauge::GetVector2() const {
    return Vector2((Mathf::PerlinNoise(0.0f, _shakeTimeCounter) - 0.5f) * 2.0f, 0.0f);
}

// The seed picks another line through the noise, so different seeds can give different values from
// one shake counter.
float HealthGauge::GetFloat(float seed) const { return (Mathf::PerlinNoise(seed, _shakeTimeCounter) - 0.5f) * 2.0f; }
