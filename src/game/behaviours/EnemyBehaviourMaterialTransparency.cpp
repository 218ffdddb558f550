/*
 * Moves a stealth value between 0 and 1 at a constant rate and writes it to the material and,
 * reversed, to the glow. Awake sets the plain look, EnableBehaviour picks up the current value,
 * and BehaviourUpdate steps it until the chosen end, where the node disables itself.
 */
#include "game/behaviours/EnemyBehaviourMaterialTransparency.h"

#include "engine/render/ImageEffects.h"
#include "engine/render/Material.h"

void EnemyBehaviourMaterialTransparency::Describe(TypeBuilder<EnemyBehaviourMaterialTransparency>& t) {
    t.Field("materialToChange", &EnemyBehaviourMaterialTransparency::materialToChange)
        .Field("outlineGlow", &EnemyBehaviourMaterialTransparency::outlineGlow)
        .Field("switchFadeSpeed", &EnemyBehaviourMaterialTransparency::switchFadeSpeed)
        .Field("turnTransparent", &EnemyBehaviourMaterialTransparency::turnTransparent);
}

void EnemyBehaviourMaterialTransparency::Awake() {
    EnemyBehaviour::Awake();
    if (auto* glow = outlineGlow.Get()) glow->strength = _MAX_OUTERGLOW;
    if (materialToChange) materialToChange->SetFloat(_STEALTH_PROPERTY, 0.0f);
}

void EnemyBehaviourMaterialTransparency::EnableBehaviour() {
    EnemyBehaviour::EnableBehaviour();
    // Starting from the material's own value lets a fade reverse midway without a jump.
    _currentLerpT = materialToChange ? materialToChange->GetFloat(_STEALTH_PROPERTY) : 0.0f;
}

void EnemyBehaviourMaterialTransparency::Apply(float t) {
    if (materialToChange) materialToChange->SetFloat(_STEALTH_PROPERTY, t);
    // At t 0.25 the glow is 0.4 - 0.4 * 0.25 = 0.3.
    if (auto* glow = outlineGlow.Get()) glow->strength = _MAX_OUTERGLOW + (_MIN_OUTERGLOW - _MAX_OUTERGLOW) * t;
}

void EnemyBehaviourMaterialTransparency::BehaviourUpdate() {
    EnemyBehaviour::BehaviourUpdate();
    const float step = Time::deltaTime * switchFadeSpeed;
    // Clamping lands on the exact end, which the finish test needs.
    _currentLerpT = Mathf::Clamp01(_currentLerpT + (turnTransparent ? step : -step));
    Apply(_currentLerpT);
    if ((turnTransparent && Mathf::Approximately(_currentLerpT, 1.0f)) ||
        (!turnTransparent && Mathf::Approximately(_currentLerpT, 0.0f)))
        DisableBehaviour();
}
