/*
 * Writes one speed to a list of animators each frame and steps a material's `_Fade` value up to 1.
 * The level is kept in the material, not in a field, so whatever shares the material shares the
 * level too.
 */
#pragma once
// Keeps a set of ripple animators at one speed and fades a shared ripple material in over half a second.
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/render/Material.h"
#include "game/Prelude.h"

class RippleController : public engine::Component {
    NAURO_TYPE(RippleController, engine::Component)
public:
    float _animatorSpeed = 1.0f;
    std::vector<Ref<engine::Animator>> _rippleAnimators;
    engine::Material* _sharedRippleMaterial = nullptr;
    bool _fadeRipple = false;

    static void Describe(engine::TypeBuilder<RippleController>& t) {
        t.Field("_animatorSpeed", &RippleController::_animatorSpeed)
            .Field("_rippleAnimators", &RippleController::_rippleAnimators)
            .Field("_sharedRippleMaterial", &RippleController::_sharedRippleMaterial)
            .Field("_fadeRipple", &RippleController::_fadeRipple);
    }

protected:
    void OnEnable() override {
        // The material keeps its last value, so without this a ripple enabled again would start
        // fully faded in.
        if (_sharedRippleMaterial) _sharedRippleMaterial->SetFloat("_Fade", 0.0f);
    }
    void Update() override {
        // Written each frame, so a speed set elsewhere on these animators does not last.
        for (const Ref<engine::Animator>& animator : _rippleAnimators)
            if (animator) animator->speed = _animatorSpeed;
        // A 0.1 s frame adds 0.2, so five of them reach 1. Clearing the flag midway freezes the
        // level where it is.
        if (_fadeRipple && _sharedRippleMaterial)
            _sharedRippleMaterial->SetFloat(
                "_Fade", Mathf::Clamp01(_sharedRippleMaterial->GetFloat("_Fade") + 2.0f * Time::deltaTime));
    }
};
