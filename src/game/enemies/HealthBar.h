#pragma once
// A screen-space health bar that follows an enemy or a weak point: placed each frame at the camera's projection
// of its owner, hidden while the owner is off screen, behind the camera, inactive, dead or in a cut-scene. Each
// loss of health slides the bar down, lets a red damage bar follow after a delay, flashes white and shakes the
// bar. Several coloured segments empty one after the other. Made by the canvas manager, once per owner.
#include <vector>

#include "game/Prelude.h"

namespace engine::ui {
class Image;
}
class Enemy;
class EnemyWeakPoint;

class HealthBar : public engine::Component {
    NAURO_TYPE(HealthBar, engine::Component)
public:
    static constexpr int _OFFSCREEN_FRAMES = 3;      // updates hidden after each activation
    static constexpr int SCREEN_BORDER_OFFSET = 100; // pixels added to the screen size in the visibility test
    static inline const Vector2 kRestPosition{0.0f, 200.0f};

    Ref<engine::ui::Image> healthBar; // the current segment, filled
    Ref<engine::ui::Image> nextHealthBar;
    Ref<engine::ui::Image> healthBarBackground;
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

    static void Describe(engine::TypeBuilder<HealthBar>& t);

    HealthBar();
    ~HealthBar() override;

    void Setup(Enemy* enemy);
    void Setup(EnemyWeakPoint* enemyWeakpoint);
    void SetupHealthBar(int health, Transform* transform);
    void SetHealthBar(bool value);
    void SetHealthBarFromEnemy(Enemy* enemy, bool value);
    void SetHealthBarCinematic(bool value);
    void UpdateHealthBar(int health);
    void UpdateFillAmmount();
    void UpdateTargetColors();
    void AnimateBar();
    bool IsAnimatingDamageBar() const;
    Vector2 GetVector2() const;
    float GetFloat(float seed) const;
    float ShakeValue() const { return shakeValue; }
    void ShakeValue(float value) { shakeValue = Mathf::Clamp01(value); }

    Enemy* GetEnemy() const;
    EnemyWeakPoint* GetWeakPoint() const;
    int CurrentHealthBarIndex() const { return _currentHealthBarIndex; }
    float TargetFillAmount() const { return _targetFillAmount; }
    bool IsBlinking() const { return _isBlinking; }
    bool IsShaking() const { return _isShaking; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    GameObject* Owner() const;
    Vector3 Anchor() const;

    int _initHealth = 0;
    Ref<Transform> _healthBarRefPos;
    int _screenWidth = 0;
    int _screenHeight = 0;
    Ref<Enemy> _enemy;
    Ref<EnemyWeakPoint> _enemyWeakpoint;
    bool _isOnCinematic = false;
    bool _isForcefullyHidden = false;
    float _shakeTimeCounter = 0.0f;
    bool _isShaking = false;
    float _blinkTimeCounter = 0.0f;
    bool _isBlinking = false;
    Vector2 _initHealthBarPos{0.0f};
    Color _blinkBarColor = engine::Colors::white;
    float _targetFillAmount = 1.0f;
    int _currentHealthBarIndex = 0;
    float _fullBarFillAmount = 1.0f;
    float _damageBarCurrentDelayTime = 0.0f; // game time of the last hit
    int _currentOffscreenFrames = 0;
    Subscriptions _subs{this};
};
