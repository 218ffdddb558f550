#pragma once
// Shakes its own object: every 1/shakeFrequency seconds of game time, while the intensity is above 0, its local
// position and rotation get a new noise offset in place of the last one; at intensity 0 the last offset is taken
// off again. Only differences are applied, so the owner may move the object between steps. The beam weapon
// drives the intensity with its heat.
#include "game/Prelude.h"

class Shaker : public engine::Component {
    NAURO_TYPE(Shaker, engine::Component)
public:
    float intensity = 0.0f;       // 0 or less: at rest
    float shakeFrequency = 0.0f;  // steps per second; 0 never steps, below 0 steps every frame
    float maxAngularShake = 1.0f; // degrees at full intensity
    float maxTranslationShake = 0.75f;

    static void Describe(TypeBuilder<Shaker>& t);

    Vector3 CurrentPositionOffset() const { return _lastPosition; }
    Vector3 CurrentAngleOffset() const { return _lastRotation; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Routine ShakeRoutine();
    Routine WaitOneStep();
    float StepTime() const;

    Vector3 _maximumAngularShake{1.0f};
    Vector3 _maximumTranslationShake{0.75f};
    Vector3 _lastPosition{0.0f};
    Vector3 _lastRotation{0.0f};
    RoutineHandle _shakeRoutine;
};
