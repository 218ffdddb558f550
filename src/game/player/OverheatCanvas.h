#pragma once
// The full-screen heat overlay of the beam weapon: its animator plays the overheat, the distortion and the
// heat-wave; the screen-effect forwarders reach it through the class operations.
#include "engine/anim/Animator.h"
#include "game/Prelude.h"

class OverheatCanvas : public engine::Component {
    NAURO_TYPE(OverheatCanvas, engine::Component)
public:
    static inline Ref<OverheatCanvas> instance;

    Ref<engine::Animator> _overheatAnimator;

    static void Describe(engine::TypeBuilder<OverheatCanvas>& t) {
        t.Field("_overheatAnimator", &OverheatCanvas::_overheatAnimator);
        t.Method("PlayOverheat", &OverheatCanvas::PlayOverheat);
    }

    void PlayOverheat() { SetTrigger("Overheat"); }
    // Nothing happens without an overlay in the scene.
    static void DistortScreen() { TriggerOnInstance("Distort"); }
    static void EnableFireDistortionScreen() { TriggerOnInstance("HeatwaveEnable"); }
    static void DisableEffect() { TriggerOnInstance("Disable"); }

protected:
    void Awake() override { instance = this; }

private:
    void SetTrigger(const char* name) {
        if (_overheatAnimator) _overheatAnimator->SetTrigger(name);
    }
    static void TriggerOnInstance(const char* name) {
        if (OverheatCanvas* canvas = instance.Get()) canvas->SetTrigger(name);
    }
};
