#pragma once
// The switch of the digital-glitch image effect on a camera: on for a while, then off again by a delayed call
// of "Disable", so the time counts in game time.
#include "game/Prelude.h"

class GlitchCameraEffect : public engine::Component {
    NAURO_TYPE(GlitchCameraEffect, engine::Component)
public:
    float effectTime = 1.0f; // seconds the plain Enable keeps the glitch on

    static void Describe(TypeBuilder<GlitchCameraEffect>& t);

    void Enable();
    // On for `timeToStayActive` seconds of game time.
    void Enable(float timeToStayActive);
    void Disable();
    bool IsGlitching() const;

private:
    void EnableDefault() { Enable(); }
};
