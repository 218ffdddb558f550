/*
 * Shakes a camera material's offsets with noise scaled by a fade level. Activate and Deactivate
 * only choose the direction of the fade and switch the dust; Update moves the level and ends the
 * shake itself once it is back at zero. The controller at the end is separate and passes its calls
 * on to EarthquakeCanvas.
 */
#include "game/effects/EarthquakeEffect.h"

#include "game/ui/EarthquakeCanvas.h"

namespace NauroAR::Effects {

namespace {
constexpr const char* kOffsetX = "_OffsetX";
constexpr const char* kOffsetY = "_OffsetY";
// Subtracted from the noise so that the offsets swing to both sides of zero; it also serves as the
// fixed coordinate of each noise curve.
constexpr float kNoiseCentre = 0.5f;
} // namespace

void EarthquakeEffect::Describe(engine::TypeBuilder<EarthquakeEffect>& t) {
    t.Field("material", &EarthquakeEffect::material)
        .Field("fallingDustParticle", &EarthquakeEffect::fallingDustParticle)
        .Field("shakeAmp", &EarthquakeEffect::shakeAmp)
        .Field("perlinVel", &EarthquakeEffect::perlinVel)
        .Field("fadeTime", &EarthquakeEffect::fadeTime);
    t.Method("Activate", &EarthquakeEffect::Activate).Method("Deactivate", &EarthquakeEffect::Deactivate);
}

void EarthquakeEffect::Awake() { Instance = this; }

void EarthquakeEffect::Activate() {
    isActive = true;
    fadeIn = true;
    if (fallingDustParticle) fallingDustParticle->Play(true);
}

void EarthquakeEffect::Deactivate() {
    // `isActive` stays set, because Update still has to run the fade-out.
    fadeIn = false;
    if (fallingDustParticle) fallingDustParticle->Stop(true);
}

void EarthquakeEffect::Update() {
    if (!isActive) return;
    // A 0.1 s frame with a fade time of 0.5 s moves the level by 0.2. Without a positive fade time
    // the whole fade takes one frame.
    const float step = fadeTime > 0.0f ? Time::deltaTime / fadeTime : 1.0f;
    fade = Mathf::Clamp01(fade + (fadeIn ? step : -step));
    if (fade <= 0.0f) {
        isActive = false;
        if (material) {
            // Without this the material would keep the offset of the last shaken frame.
            material->SetFloat(kOffsetX, 0.0f);
            material->SetFloat(kOffsetY, 0.0f);
        }
        return;
    }
    perlinPos += perlinVel;
    if (!material) return;
    material->SetFloat(kOffsetX, fade * shakeAmp * (Mathf::PerlinNoise(perlinPos.x, kNoiseCentre) - kNoiseCentre));
    material->SetFloat(kOffsetY, fade * shakeAmp * (Mathf::PerlinNoise(kNoiseCentre, perlinPos.y) - kNoiseCentre));
}

} // namespace NauroAR::Effects

void EarthquakeScreenFXController::StartEarthquake() { EarthquakeCanvas::StartEarthquake(); }

void EarthquakeScreenFXController::StopEarthquake() { EarthquakeCanvas::StopEarthquake(); }
