/*
 * Lights the sentinel's shield while the beam hits it and lets the smoke glow fade once it stops.
 * A hit marks the frame in _enabledOnLastFrame; LateUpdate reads the mark, switches the shield off
 * if it is missing, and clears it for the next frame.
 */
#include "game/enemies/variants/SentinelShieldEffect.h"

#include "game/player/QuorilGun.h"

void SentinelShieldEffect::Describe(TypeBuilder<SentinelShieldEffect>& t) {
    t.Field("effectObject", &SentinelShieldEffect::effectObject)
        .Field("shieldTransform", &SentinelShieldEffect::shieldTransform)
        .Field("quadToCircleSmoke", &SentinelShieldEffect::quadToCircleSmoke);
}

void SentinelShieldEffect::Awake() {
    for (engine::ParticleSystem* p : GetGameObject().GetComponentsInChildren<engine::ParticleSystem>(true))
        _shieldParticles.emplace_back(p);
    if (engine::MeshRenderer* smoke = quadToCircleSmoke.Get()) {
        // The starting glow is read once here, before a hit or a fade overwrites the property;
        // each later fade starts from it.
        _quadToCircleSmokeMat = smoke->GetMaterial();
        if (_quadToCircleSmokeMat)
            _quadToCircleSmokeMatInitEmissionInit = _quadToCircleSmokeMat->GetFloat(EMISSION_PROPERTY);
    }
}

void SentinelShieldEffect::OnEnable() {
    _subs.Add(QuorilGun::EventHitTargetAtPosition, this, &SentinelShieldEffect::HandleHitTargetAtPosition);
}

void SentinelShieldEffect::OnDisable() {
    _subs.Clear();
    StopRoutine(_fadeCircleSmokeMatRoutine);
}

float SentinelShieldEffect::SmokeEmission() const {
    return _quadToCircleSmokeMat ? _quadToCircleSmokeMat->GetFloat(EMISSION_PROPERTY) : 0.0f;
}

void SentinelShieldEffect::HandleHitTargetAtPosition(Transform* target, Vector3 point) {
    // The event reports hits on any target, so those that miss this shield's transform are
    // dropped.
    if (!target || target != shieldTransform.Get()) return;
    if (GameObject* effect = effectObject.Get()) effect->SetActive(true);
    SwitchShieldParticles(true);
    GetTransform().LookAt(point);
    _enabledOnLastFrame = true;
}

void SentinelShieldEffect::LateUpdate() {
    // The beam reports its hits before this pass, so an unmarked frame is one in which the shield was not hit.
    if (!_enabledOnLastFrame) SwitchShieldParticles(false);
    // Cleared each frame, so the shield needs a fresh hit every frame to stay lit.
    _enabledOnLastFrame = false;
}

void SentinelShieldEffect::SwitchShieldParticles(bool on) {
    for (const Ref<engine::ParticleSystem>& p : _shieldParticles)
        if (p) p->emissionEnabled = on;
    if (on) {
        if (_quadToCircleSmokeMat) _quadToCircleSmokeMat->SetFloat(EMISSION_PROPERTY, 0.0f);
        // A fade cut short by a hit counts as ended, so the glow comes back when the beam leaves again.
        StopRoutine(_fadeCircleSmokeMatRoutine);
    } else if (!_fadeCircleSmokeMatRoutine.IsRunning()) {
        // Called on every frame without a hit, so the running check keeps one fade from being
        // restarted before it ends.
        _fadeCircleSmokeMatRoutine = StartRoutine(FadeCircleSmoke());
    }
}

// The step scales with the initial glow, so a fade takes about one second at any brightness: from
// 2.0 with frames of 0.02 s it loses 0.04 a frame. An initial glow of 0 ends at the first check.
Routine SentinelShieldEffect::FadeCircleSmoke() {
    const float initial = _quadToCircleSmokeMatInitEmissionInit;
    float emission = initial;
    while (true) {
        emission -= Time::deltaTime * initial;
        if (!(emission > 0.0f)) break;
        if (_quadToCircleSmokeMat) _quadToCircleSmokeMat->SetFloat(EMISSION_PROPERTY, emission);
        co_await engine::NextFrame();
    }
    if (_quadToCircleSmokeMat) _quadToCircleSmokeMat->SetFloat(EMISSION_PROPERTY, 0.0f);
}
