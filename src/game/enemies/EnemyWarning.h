#pragma once
// What the icons over an enemy share: bound to one enemy by the canvas manager, they stand at the camera's screen
// point of the enemy's anchor (parked off the screen while it is behind the camera), take the enemy's scale a
// moment after set-up, react to the listed states of the enemy's animator, and restart their own animator after
// the enemy's delay. Each kind reads its own group of the enemy's warning settings.
#include <string>
#include <vector>

#include "game/Prelude.h"

namespace engine {
class Animator;
class Camera;
struct AnimatorStateInfo;
} // namespace engine
class Enemy;

class EnemyWarning : public engine::Component {
    NAURO_TYPE(EnemyWarning, engine::Component)
public:
    // One kind's settings on the enemy.
    struct EnemySettings {
        Vector3 Enemy::*offset;
        float Enemy::*delay;
        Ref<Transform> Enemy::*posRef;
        std::vector<std::string> Enemy::*animEnterNames;
        float Enemy::*scale;
    };

    static void Describe(engine::TypeBuilder<EnemyWarning>& t);

    ~EnemyWarning() override;

    void Setup(Enemy* enemy);
    void SetupWarning(Transform* transform);
    void DelayedSetLocalScale();
    void UpdateWarning();
    void ResetAnimator();
    Enemy* GetEnemy() const;
    engine::Animator* GetAnimator() const { return _animator.Get(); }
    bool IsWaitingToRestart() const { return _delayResetAnimatorRoutine.IsRunning(); }

protected:
    explicit EnemyWarning(const EnemySettings& settings);
    void Awake() override;
    void OnDisable() override;
    void Update() override;
    // The camera the warning is placed by.
    virtual engine::Camera* WarningCamera();
    // The animator as the delayed restart leaves it.
    virtual void RestartAnimator(engine::Animator& animator);
    bool IsOwnAnimator(const engine::Animator* animator) const;
    bool IsListed(const engine::AnimatorStateInfo& info) const;
    void CancelResetAnimator() { StopRoutine(_delayResetAnimatorRoutine); }

    Ref<Enemy> _enemy;
    Ref<engine::Animator> _animator;
    Subscriptions _subs{this};

private:
    Routine DelayResetAnimator();

    EnemySettings _settings;
    Ref<Transform> _warningRefPos;
    RoutineHandle _delayResetAnimatorRoutine;
    std::vector<std::string> _warningAnimNames;
};
