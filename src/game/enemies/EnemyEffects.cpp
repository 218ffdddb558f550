// The enemy's visible feedback: the damage flash, damage particles, beam explosion, teleport effect, the sudden
// appearance and the side arrow.
#include "engine/anim/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "game/effects/GlitchCameraEffect.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/TargetIndicator.h"

namespace {
constexpr const char* kEmissionKeyword = "_EMISSION";
constexpr const char* kEmissionColor = "_Emission_color";

// A reference that moves with the enemy and remembers where an effect starts.
Ref<Transform> MakeEffectReference(GameObject& effect, const char* name) {
    // Created beside the effect under the same parent, not below it, so that moving the effect
    // does not move its starting point.
    GameObject* ref = GameObject::Create(name, effect.GetTransform().GetParent());
    Transform& t = ref->GetTransform();
    t.SetPositionAndRotation(effect.GetTransform().GetPosition(), effect.GetTransform().GetRotation());
    t.SetLocalScale(effect.GetTransform().GetLocalScale());
    return Ref<Transform>(&t);
}
} // namespace

// Has to run before the effects are played: it collects the particle systems that SetDamageVFX
// switches and creates the references that EffectRoutine starts from.
void Enemy::PrepareEffects() {
    _damageVFXParticleSystems.clear();
    if (GameObject* fx = damageVFX.Get())
        for (engine::ParticleSystem* ps : fx->GetComponentsInChildren<engine::ParticleSystem>(true))
            _damageVFXParticleSystems.emplace_back(ps);

    if (GameObject* fx = beamExplosionVFX.Get())
        _beamExplosionRef = MakeEffectReference(*fx, "BeamExplosionRef");
    else if (Application::isDevelopmentBuild)
        Debug::LogWarning("Attention! Enemy " + GetGameObject().name + " doesn't have the 'beamExplosionVFX'!");

    if (GameObject* fx = teleportVFX.Get())
        _teleportVfxRef = MakeEffectReference(*fx, "TeleportVFXRef");
    else if (Application::isDevelopmentBuild)
        Debug::LogWarning("Attention! Enemy " + GetGameObject().name + " doesn't have the 'TeleportVFX'!");
}

// Starting and stopping both put the colour back to full, so the next fade begins at 1.
void Enemy::ShowingVisualDamage(bool value) {
    _showingVisualDamage = value;
    _damageColor = Color(1.0f);
}

// One frame of the damage flash: picks the material, lowers the colour, writes it to the renderer
// and, when the fade has run out, ends the flash or starts the next blink.
void Enemy::DamageColorStep() {
    engine::Renderer* renderer = _enemyRenderer.Get();
    if (!renderer) return;
    // The flag picks the blank material when true and the original when false, so a flash begins
    // on the original one.
    renderer->SetSharedMaterial(_usingOriginalMaterialForDamage ? blankDamageMaterial : _originalMaterial);

    // A fade from 1 to 0 takes 1 / damageColorSpeed seconds whatever the frame rate: a speed of 4
    // gives 0.25 s.
    const float fade = Time::deltaTime * damageColorSpeed;
    _damageColor.g -= fade;
    _damageColor.b -= fade;
    _damageColor.r -= fade;

    // The block is read back first, so other properties already set on this renderer are not lost
    // when it is written again.
    renderer->GetPropertyBlock(_propBlock);
    // The keyword goes on the shared material; the colour itself stays per renderer in the block.
    if (engine::Material* shared = renderer->GetSharedMaterial()) shared->EnableKeyword(kEmissionKeyword);
    _propBlock.SetColor(kEmissionColor, _damageColor);
    renderer->SetPropertyBlock(_propBlock);

    // Testing red is enough, since all three channels start at 1 and lose the same amount.
    if (_damageColor.r > 0.0f) return;
    if (_isStunned) {
        // Blink while stunned: alternate the two materials from one fade to the next.
        const bool before = _usingOriginalMaterialForDamage;
        _usingOriginalMaterialForDamage = !_usingOriginalMaterialForDamage;
        // Uses the value from before the flip, so the material of the finished fade stays until
        // the next step switches to the other one.
        renderer->SetSharedMaterial(before ? blankDamageMaterial : _originalMaterial);
    } else {
        // Ends the flash, which lets the next hit in RPCDamage start a new one. The flag is
        // cleared too, so that one starts on the original material again.
        _showingVisualDamage = false;
        _usingOriginalMaterialForDamage = false;
        renderer->SetSharedMaterial(_originalMaterial);
    }
    _damageColor = Color(1.0f);
}

// Switches the emission and not the object, so particles already in the air can live out their
// time instead of vanishing.
void Enemy::SetDamageVFX(bool enabled) {
    if (!damageVFX) return;
    for (const Ref<engine::ParticleSystem>& ps : _damageVFXParticleSystems)
        if (ps) ps->emissionEnabled = enabled;
}

// Needs both steps: the object may be inactive, and DisableDamageVFX may have turned the emission
// off.
void Enemy::EnableDamageVFX() {
    if (GameObject* fx = damageVFX.Get()) fx->SetActive(true);
    SetDamageVFX(true);
}

void Enemy::DisableDamageVFX() { SetDamageVFX(false); }

void Enemy::PlayBeamExplosionVFX() {
    if (!beamExplosionVFX) return;
    StartRoutine(EffectRoutine(beamExplosionVFX, _beamExplosionRef, beamExplosionVFXTime, false));
}

void Enemy::PlayTeleportVFX() {
    if (!teleportVFX) return;
    // A run still waiting would hide the effect too early: with a time of 2 s and a replay after 1
    // s, the old routine would switch the new effect off halfway.
    StopRoutine(_teleportVFXRoutine);
    _teleportVFXRoutine = StartRoutine(EffectRoutine(teleportVFX, _teleportVfxRef, teleportVFXTime, true));
}

// Puts the effect at its reference, restarts it, waits and hides it. Both objects are held as
// references and looked up when needed, since the effect may be destroyed during the wait.
Routine Enemy::EffectRoutine(Ref<GameObject> effect, Ref<Transform> reference, float seconds, bool teleport) {
    if (GameObject* fx = effect.Get()) {
        if (Transform* ref = reference.Get())
            fx->GetTransform().SetPositionAndRotation(ref->GetPosition(), ref->GetRotation());
        // Off and on again, so the effect restarts.
        fx->SetActive(false);
        fx->SetActive(true);
    }
    co_await engine::Seconds(seconds);
    if (GameObject* fx = effect.Get()) fx->SetActive(false);
    // Only the teleport effect keeps a handle, so only that one is cleared; the beam explosion is
    // started without one.
    if (teleport) _teleportVFXRoutine = {};
}

void Enemy::ActivateJumpScare() { StartRoutine(JumpScareRoutine()); }

Routine Enemy::JumpScareRoutine() {
    if (GameObject* scare = scareObject.Get()) {
        scare->SetActive(true);
        // Rebind puts the animator back to its starting state, so a repeated scare plays from the
        // beginning.
        if (auto* animator = _jumpScareAnimator.Get()) animator->Rebind();
    }
    // Raised as the scare appears; the glitch follows only after scareGlitchDelay.
    if (EventJumpscareEnabled.HasListeners()) EventJumpscareEnabled.Raise(this);
    co_await engine::Seconds(scareGlitchDelay);
    if (scarePlayDigitalGlitch)
        if (auto* glitch = _digitalGlitch.Get()) glitch->Enable(scareGlitchDuration);
}

void Enemy::ShowIndicatorArrow() {
    if (auto* arrow = _indicatorArrow.Get())
        arrow->SetEnabled(true);
    else
        Debug::LogWarning("Trying to ShowIndicatorArrow() but there's no IndicatorArrow on this Enemy!: " +
                          GetGameObject().name);
}

void Enemy::HideIndicatorArrow() {
    if (auto* arrow = _indicatorArrow.Get())
        arrow->SetEnabled(false);
    else
        Debug::LogWarning("Trying to HideIndicatorArrow() but there's no IndicatorArrow on this Enemy!: " +
                          GetGameObject().name);
}
