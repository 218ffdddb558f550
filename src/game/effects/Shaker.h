#pragma once
// Shakes its own object: every 1/shakeFrequency seconds of game time, while the intensity is above 0, its local
// position and rotation get a new noise offset in place of the last one; at intensity 0 the last offset is taken
// off again. The beam weapon drives the intensity with its heat.
#include "game/Prelude.h"

class Shaker : public engine::Component {
    NAURO_TYPE(Shaker, engine::Component)
public:
    float intensity = 0.0f; // 0 to 1
    float shakeFrequency = 30.0f;
    float maxAngularShake = 1.0f; // degrees at full intensity
    float maxTranslationShake = 0.75f;

    static void Describe(TypeBuilder<Shaker>& t);

    Vector3 CurrentPositionOffset() const { return _positionOffset; }
    Vector3 CurrentAngleOffset() const { return _angleOffset; }

protected:
    void Update() override;

private:
    void Apply(const Vector3& position, const Vector3& angles);

    float _sinceLastShake = 0.0f;
    Vector3 _positionOffset{0.0f};
    Vector3 _angleOffset{0.0f};
};
