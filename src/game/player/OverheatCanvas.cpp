/*
 * Drives the heat warning, the warp material and the overheat animator. Each Update copies the
 * warp fields to the material, reads the gun's heat and turns it into the warning's alpha, while
 * the overheat itself arrives as an event from QuorilGun. The material, animator, gun and warning
 * group may each be missing, and their part is then skipped or takes heat as 0.
 */
#include "game/player/OverheatCanvas.h"

#include "engine/anim/Animator.h"
#include "engine/render/Material.h"
#include "engine/ui/CanvasGroup.h"
#include "game/player/QuorilGun.h"

void OverheatCanvas::Describe(engine::TypeBuilder<OverheatCanvas>& t) {
    t.Field("_overheatAnimator", &OverheatCanvas::_overheatAnimator)
        .Field("_warpMaterial", &OverheatCanvas::_warpMaterial)
        .Field("_heatingUpWarningGroup", &OverheatCanvas::_heatingUpWarningGroup)
        .Field("_heatingWarningCurve", &OverheatCanvas::_heatingWarningCurve)
        .Field("_noiseFrequency", &OverheatCanvas::_noiseFrequency)
        .Field("_warpSpeed", &OverheatCanvas::_warpSpeed)
        .Field("_warpIntensity", &OverheatCanvas::_warpIntensity)
        .Field("fluctuatingNoise", &OverheatCanvas::fluctuatingNoise)
        .Field("noiseGoingUp", &OverheatCanvas::noiseGoingUp);
    t.Method("PlayOverheat", &OverheatCanvas::PlayOverheat);
}

void OverheatCanvas::Awake() {
    // The static triggers in the header act on this instance; the last overlay to wake takes the
    // place.
    instance = this;
    _quorGun = engine::FindObjectOfType<QuorilGun>(true);
}

void OverheatCanvas::OnEnable() { _subs.Add(QuorilGun::EventWeaponOverheated, this, &OverheatCanvas::PlayOverheat); }

void OverheatCanvas::OnDisable() { _subs.Clear(); }

void OverheatCanvas::SetTrigger(const char* name) {
    if (_overheatAnimator) _overheatAnimator->SetTrigger(name);
}

void OverheatCanvas::SetFloatParam(std::string_view name, float val) {
    if (_warpMaterial) _warpMaterial->SetFloat(name, val);
}

// Reads the value back from the material, not from _warpSpeed, and gives 0 without a material.
float OverheatCanvas::WarpSpeed() const { return _warpMaterial ? _warpMaterial->GetFloat(SPD_PARAM) : 0.0f; }

float OverheatCanvas::WarpIntensity() const { return _warpMaterial ? _warpMaterial->GetFloat(WARP_PARAM) : 0.0f; }

void OverheatCanvas::Update() {
    // Written every frame so that animated fields reach the material; a value given to the
    // WarpSpeed or WarpIntensity setter holds only until the next Update.
    SetFloatParam(SPD_PARAM, _warpSpeed);
    SetFloatParam(WARP_PARAM, _warpIntensity);
    const QuorilGun* gun = _quorGun.Get();
    const float heat = gun ? Mathf::Clamp01(gun->Heat()) : 0.0f;
    const float step = Time::deltaTime * _noiseFrequency.Evaluate(heat);
    if (fluctuatingNoise >= 1.0f || fluctuatingNoise <= 0.4f) noiseGoingUp = !noiseGoingUp;
    fluctuatingNoise += noiseGoingUp ? step : -step;
    if (!_heatingUpWarningGroup) return;
    // Otherwise a curve value of 0.8 and a noise of 0.5 give an alpha of 0.4; the clamp holds the
    // product within 0 and 1.
    if (gun && gun->IsOverheated())
        _heatingUpWarningGroup->SetAlpha(0.0f);
    else
        _heatingUpWarningGroup->SetAlpha(Mathf::Clamp01(_heatingWarningCurve.Evaluate(heat) * fluctuatingNoise));
}
