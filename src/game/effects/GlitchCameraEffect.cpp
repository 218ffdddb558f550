/*
 * Switches the glitch effect on the same object on and schedules the switch-off. The effect is
 * looked up on each call, so its absence is harmless and IsGlitching then reports false.
 */
#include "game/effects/GlitchCameraEffect.h"

#include "engine/render/ImageEffects.h"

void GlitchCameraEffect::Describe(TypeBuilder<GlitchCameraEffect>& t) {
    t.Field("effectTime", &GlitchCameraEffect::effectTime);
    // Enable is overloaded, so EnableDefault supplies an unambiguous method to register under that
    // name.
    t.Method("Enable", &GlitchCameraEffect::EnableDefault).Method("Disable", &GlitchCameraEffect::Disable);
}

void GlitchCameraEffect::Enable() { Enable(effectTime); }

void GlitchCameraEffect::Enable(float timeToStayActive) {
    if (auto* glitch = GetComponent<engine::DigitalGlitchEffect>()) glitch->SetEnabled(true);
    // Restarts the time: one-second calls at 0 s and 0.6 s end at 1.6 s, not at 1 s.
    CancelInvoke("Disable");
    Invoke("Disable", timeToStayActive);
}

void GlitchCameraEffect::Disable() {
    if (auto* glitch = GetComponent<engine::DigitalGlitchEffect>()) glitch->SetEnabled(false);
}

bool GlitchCameraEffect::IsGlitching() const {
    const auto* glitch = GetComponent<engine::DigitalGlitchEffect>();
    return glitch && glitch->IsEnabled();
}
