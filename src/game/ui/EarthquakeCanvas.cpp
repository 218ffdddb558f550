/*
 * Passes animated warp values on to a material. The static calls find the canvas that Awake
 * registered and fire a trigger on its animator; the clips change the two warp fields, and Update
 * writes them to the material. Before a canvas has woken, or without an animator, the static calls
 * do nothing.
 */
#include "game/ui/EarthquakeCanvas.h"

#include "engine/anim/Animator.h"
#include "engine/render/Material.h"

void EarthquakeCanvas::Describe(engine::TypeBuilder<EarthquakeCanvas>& t) {
    t.Field("_animator", &EarthquakeCanvas::_animator)
        .Field("_warpMaterial", &EarthquakeCanvas::_warpMaterial)
        .Field("_warpSpeed", &EarthquakeCanvas::_warpSpeed)
        .Field("_warpIntensity", &EarthquakeCanvas::_warpIntensity);
    t.Method("SetFloatParam", &EarthquakeCanvas::SetFloatParam).Method("Trigger", &EarthquakeCanvas::Trigger);
}

void EarthquakeCanvas::Awake() { _instance = this; }

void EarthquakeCanvas::Update() {
    // Both floats are rewritten each frame, so a value given to _warp or _AnimationSpeed through
    // SetFloatParam lasts only until the next Update.
    WarpSpeed(_warpSpeed);
    WarpIntensity(_warpIntensity);
}

void EarthquakeCanvas::StartEarthquake() {
    if (EarthquakeCanvas* canvas = _instance.Get(); canvas && canvas->_animator)
        canvas->_animator->SetTrigger(SHAKESTART_PARAM);
}

void EarthquakeCanvas::StopEarthquake() {
    if (EarthquakeCanvas* canvas = _instance.Get(); canvas && canvas->_animator)
        canvas->_animator->SetTrigger(SHAKEEND_PARAM);
}

void EarthquakeCanvas::SetFloatParam(std::string name, float val) {
    if (_warpMaterial) _warpMaterial->SetFloat(name, val);
}

void EarthquakeCanvas::Trigger(std::string s) {
    if (_animator) _animator->SetTrigger(s);
}

void EarthquakeCanvas::WarpSpeed(float value) {
    if (_warpMaterial) _warpMaterial->SetFloat(SPD_PARAM, value);
}

void EarthquakeCanvas::WarpIntensity(float value) {
    if (_warpMaterial) _warpMaterial->SetFloat(WARP_PARAM, value);
}
