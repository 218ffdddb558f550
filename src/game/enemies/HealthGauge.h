#pragma once
// What every enemy health gauge shows of a loss of health: coloured segments that empty one after the other, the
// bar sliding down, a red damage bar that follows after a delay, a white flash and a shake. The floating bars and
// the HUD's circle gauge derive from it and add where they stand and whom they follow.
#include <vector>

#include "game/Prelude.h"

namespace engine::ui {
class Image;
}

class HealthGauge : public engine::Component {
    NAURO_TYPE(HealthGauge, engine::Component)
public:
    static inline const Vector2 kRestPosition{0.0f, 200.0f};

    Ref<engine::ui::Image> healthBar; // the current segment, filled
    Ref<engine::ui::Image> nextHealthBar;
    Ref<engine::ui::Image> damageBar; // the delayed damage bar, filled
    // One colour per segment, first segment first.
    std::vector<Color> healthBarFullColors{engine::Colors::green};
    Color healthBarEmptyColor{0.5f, 0.5f, 0.5f, 1.0f};
    Color damageBarColor = engine::Colors::red;
    Ref<engine::ui::Image> blinkBar;   // white flash after each hit
    float damageAnimationSpeed = 1.0f; // smoothing rate of the bar and the damage bar
    float damageBarDelay = 1.25f;      // seconds of game time before the damage bar follows
    bool useShake = false;
    float shakeValue = 0.0f;
    float shakeMult = 16.0f;
    float shakeRotMag = 0.8f; // UI units per unit of strength
    float shakeDecay = 1.3f;  // strength lost per second
    float blinkTime = 0.25f;  // seconds

    static void Describe(engine::TypeBuilder<HealthGauge>& t);

    ~HealthGauge() override;

    // Takes the owner's health: a loss starts the hit animation; the segment's colour fades towards empty.
    virtual void UpdateHealthBar(int health);
    void UpdateFillAmmount();
    virtual void UpdateTargetColors();
    void AnimateBar();
    bool IsAnimatingDamageBar() const;
    Vector2 GetVector2() const;
    float GetFloat(float seed) const;
    float ShakeValue() const { return shakeValue; }
    void ShakeValue(float value) { shakeValue = Mathf::Clamp01(value); }

    int CurrentHealthBarIndex() const { return _currentHealthBarIndex; }
    float TargetFillAmount() const { return _targetFillAmount; }
    bool IsBlinking() const { return _isBlinking; }
    bool IsShaking() const { return _isShaking; }

protected:
    HealthGauge();
    void Start() override;
    // The fill, the shake and the flash, one frame on; the owner's health is read before.
    void AnimateGauge();
    // The current segment's fill has just moved; images that mirror it follow.
    virtual void FollowFill(float fill);

    int _initHealth = 0;
    bool _isForcefullyHidden = false;
    bool _isBlinking = false;
    float _targetFillAmount = 1.0f;
    int _currentHealthBarIndex = 0;

private:
    void Shake(float dt);
    void Blink(float dt);

    float _shakeTimeCounter = 0.0f;
    bool _isShaking = false;
    float _blinkTimeCounter = 0.0f;
    Vector2 _initHealthBarPos{0.0f};
    Color _blinkBarColor = engine::Colors::white;
    float _fullBarFillAmount = 1.0f;
    float _damageBarCurrentDelayTime = 0.0f; // game time of the last hit
};
