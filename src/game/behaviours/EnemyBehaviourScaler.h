#pragma once
// Grows or shrinks the enemy to a uniform scale, the aimed scale easing in through the switch fade.
#include "game/behaviours/EnemyBehaviour.h"

class EnemyBehaviourScaler : public EnemyBehaviour {
    NAURO_TYPE(EnemyBehaviourScaler, EnemyBehaviour)
public:
    float scale = 1.0f;
    // Share of the remaining way covered per tick, whatever the frame time.
    float lerpSpeed = 0.25f;
    float switchFadeSpeed = 1.2f;
    float minFadeSpeed = 0.05f;

    static void Describe(TypeBuilder<EnemyBehaviourScaler>& t);

    void BehaviourUpdate() override;
    void Reset() override;
    void EnableBehaviour() override;
    void DisableBehaviour() override;
    void ForceDisableBehaviour() override;

    float CurrentScale() const { return _currentScale; }

protected:
    void Awake() override;

private:
    float _targetScale = 1.0f;
    bool _isSwitchingState = false;
    float _currentScale = 1.0f;
};
