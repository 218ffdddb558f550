#pragma once
// The sentinel's shield lighting up where the beam strikes it: while hit, its particles burst at the hit point
// and its smoke goes dark; once the beam leaves, the particles stop and the smoke glows up and fades out again.
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "game/Prelude.h"

class SentinelShieldEffect : public engine::Component {
    NAURO_TYPE(SentinelShieldEffect, engine::Component)
public:
    static constexpr const char* EMISSION_PROPERTY = "_Emission";

    Ref<GameObject> effectObject;
    Ref<Transform> shieldTransform;
    Ref<engine::MeshRenderer> quadToCircleSmoke;

    static void Describe(TypeBuilder<SentinelShieldEffect>& t);

    // True while the smoke's glow is fading out.
    bool IsFading() const { return _fadeCircleSmokeMatRoutine.IsRunning(); }
    float SmokeEmission() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void HandleHitTargetAtPosition(Transform* target, Vector3 point);
    void SwitchShieldParticles(bool on);
    Routine FadeCircleSmoke();

    bool _enabledOnLastFrame = false;
    std::vector<Ref<engine::ParticleSystem>> _shieldParticles;
    engine::Material* _quadToCircleSmokeMat = nullptr;
    float _quadToCircleSmokeMatInitEmissionInit = 0.0f;
    RoutineHandle _fadeCircleSmokeMatRoutine;
    Subscriptions _subs{this};
};
