#pragma once
// A screen-space health bar that follows an enemy or a weak point: placed each frame at the camera's projection
// of its owner, hidden while the owner is off screen, behind the camera, inactive, dead or in a cut-scene. It
// shows each loss of health as every gauge does, with a background behind its segments. Made by the canvas
// manager, once per owner.
#include "game/enemies/HealthGauge.h"

class Enemy;
class EnemyWeakPoint;

class HealthBar : public HealthGauge {
    NAURO_TYPE(HealthBar, HealthGauge)
public:
    static constexpr int _OFFSCREEN_FRAMES = 3;      // updates hidden after each activation
    static constexpr int SCREEN_BORDER_OFFSET = 100; // pixels added to the screen size in the visibility test

    Ref<engine::ui::Image> healthBarBackground;

    static void Describe(engine::TypeBuilder<HealthBar>& t);

    HealthBar();
    ~HealthBar() override;

    void Setup(Enemy* enemy);
    void Setup(EnemyWeakPoint* enemyWeakpoint);
    void SetupHealthBar(int health, Transform* transform);
    void SetHealthBar(bool value);
    void SetHealthBarFromEnemy(Enemy* enemy, bool value);
    void SetHealthBarCinematic(bool value);
    void UpdateHealthBar(int health) override;
    void UpdateTargetColors() override;

    Enemy* GetEnemy() const;
    EnemyWeakPoint* GetWeakPoint() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    GameObject* Owner() const;
    Vector3 Anchor() const;

    Ref<Transform> _healthBarRefPos;
    int _screenWidth = 0;
    int _screenHeight = 0;
    Ref<Enemy> _enemy;
    Ref<EnemyWeakPoint> _enemyWeakpoint;
    bool _isOnCinematic = false;
    int _currentOffscreenFrames = 0;
    Subscriptions _subs{this};
};
