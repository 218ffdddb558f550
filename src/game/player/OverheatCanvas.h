#pragma once
// The full-screen heat overlay of the beam weapon: a heat warning that blinks faster as the heat rises (hidden
// during an overheat), a warp overlay whose material takes the animatable speed and intensity each frame, and an
// animator that plays the overheat, the distortion and the heat-wave. The screen-effect forwarders reach it
// through the class operations.
#include <string_view>

#include "engine/math/AnimationCurve.h"
#include "game/Prelude.h"

namespace engine {
class Animator;
class Material;
} // namespace engine
namespace engine::ui {
class CanvasGroup;
}
class QuorilGun;

class OverheatCanvas : public engine::Component {
    NAURO_TYPE(OverheatCanvas, engine::Component)
public:
    static constexpr const char* WARP_PARAM = "_warp";
    static constexpr const char* SPD_PARAM = "_AnimationSpeed";
    static inline Ref<OverheatCanvas> instance;

    Ref<engine::Animator> _overheatAnimator;
    engine::Material* _warpMaterial = nullptr; // content asset, not owned
    Ref<engine::ui::CanvasGroup> _heatingUpWarningGroup;
    engine::AnimationCurve _heatingWarningCurve; // heat to warning alpha
    engine::AnimationCurve _noiseFrequency;      // heat to blink speed
    float _warpSpeed = 0.71f;
    float _warpIntensity = 0.08f;
    Ref<QuorilGun> _quorGun;
    float fluctuatingNoise = 1.0f;
    bool noiseGoingUp = false;

    static void Describe(engine::TypeBuilder<OverheatCanvas>& t);

    void PlayOverheat() { SetTrigger("Overheat"); }
    // Nothing happens without an overlay in the scene.
    static void DistortScreen() { TriggerOnInstance("Distort"); }
    static void EnableFireDistortionScreen() { TriggerOnInstance("HeatwaveEnable"); }
    static void DisableEffect() { TriggerOnInstance("Disable"); }
    void SetFloatParam(std::string_view name, float val);
    float WarpSpeed() const;
    void WarpSpeed(float value) { SetFloatParam(SPD_PARAM, value); }
    float WarpIntensity() const;
    void WarpIntensity(float value) { SetFloatParam(WARP_PARAM, value); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void SetTrigger(const char* name);
    static void TriggerOnInstance(const char* name) {
        if (OverheatCanvas* canvas = instance.Get()) canvas->SetTrigger(name);
    }

    Subscriptions _subs{this};
};
