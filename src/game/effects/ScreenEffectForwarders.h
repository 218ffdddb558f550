/*
 * Lets scene objects reach the static calls of OverheatCanvas through registered method names. The
 * components keep no state, so however many are placed, they all act through the same static
 * calls.
 */
#pragma once
// Forwarders from animation events to the beam weapon's full-screen heat and distortion overlay.
#include "game/Prelude.h"
#include "game/player/OverheatCanvas.h"

class HoleFireScreenEffectActivator : public engine::Component {
    NAURO_TYPE(HoleFireScreenEffectActivator, engine::Component)
public:
    static void Describe(engine::TypeBuilder<HoleFireScreenEffectActivator>& t) {
        t.Method("PlayHeat", &HoleFireScreenEffectActivator::PlayHeat)
            .Method("StopHeat", &HoleFireScreenEffectActivator::StopHeat);
    }
    void PlayHeat() { OverheatCanvas::EnableFireDistortionScreen(); }
    // No timer here pairs the two calls; the content decides when StopHeat follows PlayHeat.
    void StopHeat() { OverheatCanvas::DisableEffect(); }
};

class ScreenDistortController : public engine::Component {
    NAURO_TYPE(ScreenDistortController, engine::Component)
public:
    static void Describe(engine::TypeBuilder<ScreenDistortController>& t) {
        t.Method("DistortScreen", &ScreenDistortController::DistortScreen);
    }
    // The same call as ParticleSystemController::DistortScreenShortcut, for objects without a
    // particle controller.
    void DistortScreen() { OverheatCanvas::DistortScreen(); }
};
