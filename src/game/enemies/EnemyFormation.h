#pragma once
// A parent object grouping spawned enemies; it removes itself once all its members are spawned and gone. The
// formation-member and spawn-path nodes ask it for positions and paths; formation kinds override those.
#include <vector>

#include "game/Prelude.h"

namespace engine {
class BezierSpline;
}
class Enemy;

class EnemyFormation : public engine::Component {
    NAURO_TYPE(EnemyFormation, engine::Component)
public:
    Vector3 formationCenterPosition{0.0f};
    std::vector<Ref<Enemy>> Enemies;

    static void Describe(TypeBuilder<EnemyFormation>& t);

    virtual void AddEnemy(Enemy* enemy);
    // The spawner has finished adding members; an empty formation goes at once.
    void SetAllEnemiesSpawned();
    // Called by the formation-member node every step; nothing here.
    virtual void UpdateElement(Enemy* enemy);
    virtual Vector3 GetSpawnTargetPositionOnFormation(Enemy* enemy);
    virtual engine::BezierSpline* GetBezierSplineOnFormation(Enemy* enemy);
    int EnemiesCount() const { return _enemiesCount; }
    void EnemiesCount(int value) { _enemiesCount = value; }
    bool AllEnemiesSpawned() const { return _allEnemiesSpawned; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // On any enemy's death (the group is ignored).
    virtual void RemoveEnemy(Enemy* enemy);
    virtual void HandleStateChanged(int oldState, int newState);

private:
    bool _allEnemiesSpawned = false;
    int _enemiesCount = 0;
    Subscriptions _subs{this};
};
