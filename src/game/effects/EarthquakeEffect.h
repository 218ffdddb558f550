#pragma once
// Earthquakes from the content: a camera-material shake that fades in and out with falling dust, and two
// forwarders that start and stop the HUD's earthquake overlay from animation events.
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "game/Prelude.h"

namespace NauroAR::Effects {

// Moves the camera material's picture offset along two noise curves while active, fading in and out.
class EarthquakeEffect : public engine::Component {
    NAURO_TYPE(EarthquakeEffect, engine::Component)
public:
    // The last one created.
    static inline Ref<EarthquakeEffect> Instance;

    engine::Material* material = nullptr;
    Ref<engine::ParticleSystem> fallingDustParticle;
    float shakeAmp = 0.05f;
    Vector2 perlinVel{0.23f, 0.17f}; // noise advance per frame
    float fadeTime = 0.5f;           // seconds of game time

    static void Describe(engine::TypeBuilder<EarthquakeEffect>& t);

    void Activate();
    void Deactivate();
    bool IsActive() const { return isActive; }
    float Fade() const { return fade; }

protected:
    void Awake() override;
    void Update() override;

private:
    bool isActive = false;
    Vector2 perlinPos{0.0f};
    bool fadeIn = false;
    float fade = 0.0f;
};

} // namespace NauroAR::Effects

// Animation-event forwarders to the HUD's earthquake overlay.
class EarthquakeScreenFXController : public engine::Component {
    NAURO_TYPE(EarthquakeScreenFXController, engine::Component)
public:
    static void Describe(engine::TypeBuilder<EarthquakeScreenFXController>& t) {
        t.Method("StartEarthquake", &EarthquakeScreenFXController::StartEarthquake)
            .Method("StopEarthquake", &EarthquakeScreenFXController::StopEarthquake);
    }
    void StartEarthquake();
    void StopEarthquake();
};
