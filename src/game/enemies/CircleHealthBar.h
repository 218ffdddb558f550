#pragma once
// The health gauge fixed in the HUD for the battle's main enemy: a gauge with two glow images that follow its
// fill, and no screen placement. It binds itself to the enemy manager's main enemy.
#include "game/enemies/HealthGauge.h"

class Enemy;
class EnemyWeakPoint;
class EnemyManager;

class CircleHealthBar : public HealthGauge {
    NAURO_TYPE(CircleHealthBar, HealthGauge)
public:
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

    Enemy* GetEnemy() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void FollowFill(float fill) override;

private:
    EnemyManager* Manager();
    bool HasBinding() const;

    Ref<Enemy> _enemy;
    Ref<EnemyWeakPoint> _enemyWeakpoint;
    Ref<EnemyManager> _enemyManager;
    Subscriptions _subs{this};
};
