#pragma once
// The beam weapon's heat look: the glow's colour and the emission and size of its glow, sparks and smoke follow
// one level, taken from the weapon's heat each frame or set by content and animation.
#include "engine/math/AnimationCurve.h"
#include "game/Prelude.h"

namespace engine {
class ParticleSystem;
}
class QuorilGun;

namespace NauroAR::Weapons {

class QuorilGunOverheatVfx : public engine::Component {
    NAURO_TYPE(QuorilGunOverheatVfx, engine::Component)
public:
    bool useGunIntensity = true;
    Ref<QuorilGun> quorilGun;
    float intensity = 0.0f; // 0 to 1
    Ref<engine::ParticleSystem> glow;
    Color glowNoEffectColor = engine::Colors::white;
    Color glowFullEffectColor = engine::Colors::red;
    engine::AnimationCurve glowColorCurve;
    float glowMaxEmissionRate = 10.0f;
    engine::AnimationCurve glowEmissionRateCurve;
    Ref<engine::ParticleSystem> sparks;
    float sparksMaxEmissionRate = 150.0f;
    engine::AnimationCurve sparksEmissionRateCurve;
    Ref<engine::ParticleSystem> barrelSmoke;
    float barrelSmokeMaxSize = 0.6f;
    engine::AnimationCurve barrelSmokeSizeCurve;
    float barrelSmokeMaxEmissionRate = 16.0f;
    engine::AnimationCurve barrelSmokeEmissionRateCurve;
    Ref<engine::ParticleSystem> bodySmoke;
    float bodySmokeMaxSize = 0.5f;
    engine::AnimationCurve bodySmokeSizeCurve;
    float bodySmokeMaxEmissionRate = 8.0f;
    engine::AnimationCurve bodySmokeEmissionRateCurve;

    static void Describe(engine::TypeBuilder<QuorilGunOverheatVfx>& t);

protected:
    void Update() override;
};

} // namespace NauroAR::Weapons
