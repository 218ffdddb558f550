#pragma once
// Hovers the enemy up and down on a sine between two heights, above its own ground point or relative to a
// reference it follows horizontally, easing its speed in and out.
#include "game/behaviours/EnemyBehaviour.h"

class EnemyBehaviourWavedHeight : public EnemyBehaviour {
    NAURO_TYPE(EnemyBehaviourWavedHeight, EnemyBehaviour)
public:
    float minHeight = 0.0f;
    float maxHeight = 0.0f;
    // When set, the hover is relative to it and follows it horizontally (scene scripts set it too).
    Ref<Transform> referenceTransform;
    // Share per second of the way to the hover point; the value the switch fade eases.
    float positionLerpSpeed = 0.0f;
    float switchFadeSpeed = 1.2f;
    float minFadeSpeed = 0.05f;
    // Angular speed of the sine, radians per second.
    float floatLerpSpeed = 0.0f;

    static void Describe(TypeBuilder<EnemyBehaviourWavedHeight>& t);

    void BehaviourUpdate() override;
    void EnableBehaviour() override;
    void DisableBehaviour() override;
    void ForceDisableBehaviour() override;

    const Vector3& TargetPosition() const { return _targetPos; }

protected:
    void Awake() override;

private:
    float _initSpeed = 0.0f;
    bool _isSwitchingState = false;
    float _targetLerpSpeed = 0.0f;
    Vector3 _targetPos{0.0f};
    Vector3 _minPos{0.0f};
    Vector3 _maxPos{0.0f};
    float _initTime = 0.0f;
};
