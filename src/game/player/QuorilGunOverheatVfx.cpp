/*
 * Turns one heat level into the look of four particle systems on each update. Update first settles
 * the level, from the gun's Heat() or from the intensity field as it stands, then feeds that same
 * number to a separate curve for each driven property and scales the result by that property's
 * maximum. The systems do not depend on each other, so one left unassigned is passed over while
 * the rest still follow the heat.
 */
#include "game/player/QuorilGunOverheatVfx.h"

#include "engine/math/VectorMath.h"
#include "engine/render/ParticleSystem.h"
#include "game/player/QuorilGun.h"

namespace NauroAR::Weapons {

void QuorilGunOverheatVfx::Describe(engine::TypeBuilder<QuorilGunOverheatVfx>& t) {
    t.Field("useGunIntensity", &QuorilGunOverheatVfx::useGunIntensity)
        .Field("quorilGun", &QuorilGunOverheatVfx::quorilGun)
        .Field("intensity", &QuorilGunOverheatVfx::intensity)
        .Field("glow", &QuorilGunOverheatVfx::glow)
        .Field("glowNoEffectColor", &QuorilGunOverheatVfx::glowNoEffectColor)
        .Field("glowFullEffectColor", &QuorilGunOverheatVfx::glowFullEffectColor)
        .Field("glowColorCurve", &QuorilGunOverheatVfx::glowColorCurve)
        .Field("glowMaxEmissionRate", &QuorilGunOverheatVfx::glowMaxEmissionRate)
        .Field("glowEmissionRateCurve", &QuorilGunOverheatVfx::glowEmissionRateCurve)
        .Field("sparks", &QuorilGunOverheatVfx::sparks)
        .Field("sparksMaxEmissionRate", &QuorilGunOverheatVfx::sparksMaxEmissionRate)
        .Field("sparksEmissionRateCurve", &QuorilGunOverheatVfx::sparksEmissionRateCurve)
        .Field("barrelSmoke", &QuorilGunOverheatVfx::barrelSmoke)
        .Field("barrelSmokeMaxSize", &QuorilGunOverheatVfx::barrelSmokeMaxSize)
        .Field("barrelSmokeSizeCurve", &QuorilGunOverheatVfx::barrelSmokeSizeCurve)
        .Field("barrelSmokeMaxEmissionRate", &QuorilGunOverheatVfx::barrelSmokeMaxEmissionRate)
        .Field("barrelSmokeEmissionRateCurve", &QuorilGunOverheatVfx::barrelSmokeEmissionRateCurve)
        .Field("bodySmoke", &QuorilGunOverheatVfx::bodySmoke)
        .Field("bodySmokeMaxSize", &QuorilGunOverheatVfx::bodySmokeMaxSize)
        .Field("bodySmokeSizeCurve", &QuorilGunOverheatVfx::bodySmokeSizeCurve)
        .Field("bodySmokeMaxEmissionRate", &QuorilGunOverheatVfx::bodySmokeMaxEmissionRate)
        .Field("bodySmokeEmissionRateCurve", &QuorilGunOverheatVfx::bodySmokeEmissionRateCurve);
}

void QuorilGunOverheatVfx::Update() {
    // With the flag off or no gun assigned, intensity keeps its last value, which lets content or
    // animation drive it. While the gun is the source, a value written from elsewhere is replaced
    // here before it is used.
    if (useGunIntensity && quorilGun) intensity = quorilGun->Heat();
    const float level = intensity;
    if (engine::ParticleSystem* ps = glow.Get()) {
        ps->startColor = engine::Lerp(glowNoEffectColor, glowFullEffectColor, glowColorCurve.Evaluate(level));
        // The curve gives a share and the maximum gives the scale: with the default maximum of 10,
        // a curve value of 0.5 sets a rate of 5.
        ps->rateOverTime = glowEmissionRateCurve.Evaluate(level) * glowMaxEmissionRate;
    }
    if (engine::ParticleSystem* ps = sparks.Get())
        ps->rateOverTime = sparksEmissionRateCurve.Evaluate(level) * sparksMaxEmissionRate;
    if (engine::ParticleSystem* ps = barrelSmoke.Get()) {
        ps->rateOverTime = barrelSmokeEmissionRateCurve.Evaluate(level) * barrelSmokeMaxEmissionRate;
        // Size has its own curve, so puffs can grow at another pace than their number. A curve
        // value of 0.5 with the default 0.6 gives 0.3.
        ps->startSizeMultiplier = barrelSmokeSizeCurve.Evaluate(level) * barrelSmokeMaxSize;
    }
    if (engine::ParticleSystem* ps = bodySmoke.Get()) {
        ps->rateOverTime = bodySmokeEmissionRateCurve.Evaluate(level) * bodySmokeMaxEmissionRate;
        ps->startSizeMultiplier = bodySmokeSizeCurve.Evaluate(level) * bodySmokeMaxSize;
    }
}

} // namespace NauroAR::Weapons
