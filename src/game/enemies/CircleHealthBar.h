#pragma once
// The health gauge fixed in the HUD for the battle's main enemy: the same segments, damage bar, flash and shake as
// HealthBar, with two glow images, and no screen placement. It binds itself to the enemy manager's main enemy.
#include <vector>

#include "game/Prelude.h"

namespace engine::ui {
class Image;
}
class Enemy;
class EnemyWeakPoint;
class EnemyManager;

class CircleHealthBar : public engine::Component {
    NAURO_TYPE(CircleHealthBar, engine::Component)
public:
    static inline const Vector2 kRestPosition{0.0f, 200.0f};

    Ref<engine::ui::Image> healthBar;
    Ref<engine::ui::Image> nextHealthBar;
    Ref<engine::ui::Image> damageBar;
    std::vector<Color> healthBarFullColors{engine::Colors::green};
    Color healthBarEmptyColor{0.5f, 0.5f, 0.5f, 1.0f};
    Color damageBarColor = engine::Colors::red;
    Ref<engine::ui::Image> blinkBar;
    float damageAnimationSpeed = 1.0f;
    float damageBarDelay = 1.25f; // seconds of game time
    bool useShake = false;
    float shakeValue = 0.0f;
    float shakeMult = 16.0f;
    float shakeRotMag = 0.8f;
    float shakeDecay = 1.3f;
    float blinkTime = 0.25f;
    Ref<engine::ui::Image> healthBarGlow;
    Ref<engine::ui::Image> backgroundBarGlow;

    static void Describe(engine::TypeBuilder<CircleHealthBar>& t);

    CircleHealthBar();
    ~CircleHealthBar() override;

    void Setup(Enemy* enemy);
    void Setup(EnemyWeakPoint* enemyWeakpoint);
    // Stores the health only.
    void SetupHealthBar(int health, Transform* transform);
    void SetHealthBarVisible(bool value);
    void ResetHPBars();
    void HandleEventEnemyKilled(Enemy* enemy, int group);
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
    int CurrentHealthBarIndex() const { return _currentHealthBarIndex; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    EnemyManager* Manager();
    bool HasBinding() const;

    int _initHealth = 0;
    Ref<Enemy> _enemy;
    Ref<EnemyWeakPoint> _enemyWeakpoint;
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
    Ref<EnemyManager> _enemyManager;
    Subscriptions _subs{this};
};
